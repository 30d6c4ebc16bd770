// The scene's page elements and the dialogs, drawn from the core's UI description (showUi).
// Scene buttons are real buttons that press their scene object and show its caption; dialogs are
// drawn where the dialog toolkit placed them, and every tap while one is shown goes back as a tap
// at that point, as a touch reaches both on a phone.

// Text heights, as fractions of the control's height in the dialog layout.
const kButtonTextScale = 0.7;
const kLabelTextScale = 0.28;
// The toolkit draws a window's title in the band above its first control.
const kTitleBand = 20;

// Updates the children of `container` to one element per item, in order, keeping the element of
// an object that stays: a button replaced under a finger would lose its tap.
function reconcile(container, items, create, update) {
  const kept = new Map([...container.children].map((element) => [element.dataset.object, element]));
  const elements = items.map((item) => {
    const element = kept.get(item.object) ?? create(item);
    update(element, item);
    return element;
  });
  if (elements.some((element, i) => container.children[i] !== element) ||
      container.children.length !== elements.length) {
    container.replaceChildren(...elements);
  }
}

function createButton({ object, caption }, press) {
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.object = object;
  button.textContent = caption;
  button.addEventListener('click', () => press(object));
  return button;
}

// A label's element is styled by an id made from its object's name: "Cell label" is #cell-label.
function createLabel({ object }) {
  const label = document.createElement('p');
  label.dataset.object = object;
  label.id = object.toLowerCase().replaceAll(' ', '-');
  return label;
}

// Positions `element` at a rectangle of the dialog layout, in percentages of the layer, which
// covers the viewport as the layout covers the screen.
function place(element, [x, y, width, height], [screenWidth, screenHeight]) {
  element.style.left = `${(100 * x) / screenWidth}%`;
  element.style.top = `${(100 * y) / screenHeight}%`;
  element.style.width = `${(100 * width) / screenWidth}%`;
  element.style.height = `${(100 * height) / screenHeight}%`;
}

// A height that follows the layer's height (cqh), so the dialog scales as a whole.
const layoutHeight = (layoutPixels, screenHeight) => `${(100 * layoutPixels) / screenHeight}cqh`;
// Text as tall as the layout asks, but never below what can be read: the toolkit's layout is a
// screen of a fixed width scaled to the viewport, so on a narrow one its small controls would carry
// unreadable text. Text that is taller than its control spills over the control's edges.
const textHeight = (layoutPixels, screenHeight) =>
  `max(var(--dialog-min-text), ${layoutHeight(layoutPixels, screenHeight)})`;

const centreInside = ([x, y, width, height], [cx, cy]) =>
  cx >= x && cx <= x + width && cy >= y && cy <= y + height;

// A window's height, grown so that the buttons in it, drawn at least a finger tall about their
// centres, stay inside its frame with the margin the layout gives them below.
function windowHeight([, y, , height], controls, [, screenHeight]) {
  const percent = (pixels) => `${(100 * pixels) / screenHeight}%`;
  const reach = controls.map(({ rect: [, by, , bh] }) =>
    `calc(${percent(by + bh / 2 - y)} + var(--finger) / 2 + ${percent(y + height - by - bh)})`);
  return `max(${[percent(height), ...reach].join(', ')})`;
}

function drawDialogs(layer, { windows, controls, screen }) {
  layer.hidden = windows.length === 0;
  const drawn = windows.map(({ rect, title }) => {
    const frame = document.createElement('div');
    frame.className = 'dialog-window';
    frame.setAttribute('role', 'dialog');
    frame.setAttribute('aria-label', title);
    place(frame, rect, screen);
    const buttons = controls.filter(({ kind, rect: [x, y, width, height] }) =>
      kind === 'button' && centreInside(rect, [x + width / 2, y + height / 2]));
    frame.style.height = windowHeight(rect, buttons, screen);
    const heading = document.createElement('div');
    heading.className = 'dialog-title';
    heading.textContent = title;
    heading.style.height = layoutHeight(kTitleBand, screen[1]);
    heading.style.fontSize = textHeight(kTitleBand * kButtonTextScale, screen[1]);
    frame.append(heading);
    return frame;
  });
  for (const { kind, rect, text } of controls) {
    const control = document.createElement(kind === 'button' ? 'button' : 'p');
    control.className = `dialog-${kind}`;
    control.textContent = text;
    place(control, rect, screen);
    if (kind === 'button') {
      control.type = 'button';
      control.dataset.caption = text;
      // The layout's buttons are small for a finger: drawn at least a finger tall about the same
      // centre, and a tap anywhere on one is a tap at its centre in the layout.
      control.dataset.centre = `${rect[0] + rect[2] / 2},${rect[1] + rect[3] / 2}`;
      control.style.top = `${(100 * (rect[1] + rect[3] / 2)) / screen[1]}%`;
      control.style.height = `max(var(--finger), ${(100 * rect[3]) / screen[1]}%)`;
    }
    const scale = kind === 'button' ? kButtonTextScale : kLabelTextScale;
    control.style.fontSize = textHeight(rect[3] * scale, screen[1]);
    drawn.push(control);
  }
  layer.replaceChildren(...drawn);
}

// `menuScene`: the name of the menu's scene.
export function createUi({ labels, buttons, dialogs }, { press, tap, menuScene }) {
  let screen = [1, 1];
  let drawnDialogs = '';
  let menuMarked = false;

  addEventListener('click', (event) => {
    if (dialogs.hidden) return;
    const button = event.target.closest?.('.dialog-button');
    if (button) {
      tap(...button.dataset.centre.split(',').map(Number));
      return;
    }
    tap((event.clientX * screen[0]) / innerWidth, (event.clientY * screen[1]) / innerHeight);
  }, { capture: true });

  return function showUi(json) {
    const ui = JSON.parse(json);
    screen = ui.screen;
    document.body.dataset.scene = ui.scene;
    reconcile(labels, ui.labels, createLabel, (label, { text }) => {
      if (label.textContent !== text) label.textContent = text;
    });
    reconcile(buttons, ui.buttons, (item) => createButton(item, press),
              (button, { interactable }) => { button.disabled = !interactable; });
    const dialogKey = JSON.stringify([ui.screen, ui.windows, ui.controls]);
    if (dialogKey !== drawnDialogs) {
      drawDialogs(dialogs, ui);
      drawnDialogs = dialogKey;
    }
    if (ui.scene === menuScene && !menuMarked) {
      // Read by the page benchmark: navigation to the first drawn menu.
      performance.mark('sitewalk:menu');
      menuMarked = true;
    }
  };
}
