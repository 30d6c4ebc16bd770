// The app's system log. Each line reaches the console with its text unchanged, because the console
// is where the log is read, by people and by the tests; with ?log in the URL it is also shown on
// screen, for a phone without a debugger attached.

// Enough for the last minutes of a walk; older lines leave the panel.
const kPanelLines = 500;

export function createLog(panel) {
  if (panel) panel.hidden = false;
  return (line) => {
    console.log(line);
    if (!panel) return;
    const item = document.createElement('li');
    item.textContent = line;
    panel.append(item);
    while (panel.childElementCount > kPanelLines) panel.firstElementChild.remove();
    panel.scrollTop = panel.scrollHeight;
  };
}
