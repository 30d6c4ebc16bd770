// The phone's back key: the browser's back button, and Escape on a keyboard. A history entry of
// our own catches the back button; it is pushed again at once so that the next press is caught
// too, and the page is never left by it.

export function installBack(backKey) {
  history.pushState({ sitewalkBack: true }, '');
  addEventListener('popstate', () => {
    history.pushState({ sitewalkBack: true }, '');
    backKey();
  });
  addEventListener('keydown', (event) => {
    if (event.key === 'Escape') backKey();
  });
}
