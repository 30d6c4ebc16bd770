// The app's system log. Each line reaches the console with its text unchanged, because the console
// is where the log is read, by people and by the tests; with ?log in the URL it is also shown on
// screen, for a phone without a debugger attached.

// Enough for the last minutes of a walk; older lines leave the panel.
const kPanelLines = 500;

let shown = null;

function show(line) {
  if (!shown) return;
  const item = document.createElement('li');
  item.textContent = line;
  shown.append(item);
  while (shown.childElementCount > kPanelLines) shown.firstElementChild.remove();
  shown.scrollTop = shown.scrollHeight;
}

export function createLog(panel) {
  if (panel) panel.hidden = false;
  shown = panel;
  return (line) => {
    console.log(line);
    show(line);
  };
}

// A line of the page's own, not of the app: on the panel only, so the console keeps the app's log
// as every host writes it.
export const note = show;
