// The preview's log panel: the lines of each animation frame added at once, since at "max" a frame
// brings hundreds of them and a layout per line would cost more than the visit itself.
const kPanelLines = 500;

export function createLogPanel(panel) {
  return {
    add(lines) {
      if (lines.length === 0) return;
      const items = lines.slice(-kPanelLines).map((line) => {
        const item = document.createElement('li');
        item.textContent = line;
        return item;
      });
      panel.append(...items);
      for (let extra = panel.childElementCount - kPanelLines; extra > 0; --extra) {
        panel.firstElementChild.remove();
      }
      panel.scrollTop = panel.scrollHeight;
    },
    clear: () => panel.replaceChildren(),
  };
}
