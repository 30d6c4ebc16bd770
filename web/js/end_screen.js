// The screen shown once the app has quit: the guide cannot go on in this page, so the only way on
// is to load it again.

export function showEndScreen() {
  document.getElementById('scene').hidden = true;
  document.getElementById('dialogs').hidden = true;
  document.getElementById('ar-unavailable').hidden = true;
  const end = document.getElementById('end');
  end.hidden = false;
  const again = document.getElementById('start-again');
  again.addEventListener('click', () => location.reload(), { once: true });
  again.focus();
}
