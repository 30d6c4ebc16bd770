// The map beside the 3D view: the core's own drawing of the walk (the map report's), with the
// visitor's position and the fix the app saw moving on it.
const kSvgNamespace = 'http://www.w3.org/2000/svg';

function dot(svg, className, radius) {
  const circle = document.createElementNS(kSvgNamespace, 'circle');
  circle.setAttribute('class', className);
  circle.setAttribute('r', radius);
  svg.append(circle);
  return circle;
}

export function createMap(container) {
  let visitor = null;
  let fix = null;
  const style = document.createElement('style');
  document.head.append(style);
  return {
    // `drawn`: {svg, style} from the core.
    show(drawn) {
      style.textContent = drawn.style;
      container.innerHTML = drawn.svg;
      const svg = container.querySelector('svg');
      if (!svg) return;
      fix = dot(svg, 'seen-fix', 4);
      visitor = dot(svg, 'visitor', 7);
    },
    // Positions in the map's pixels, [x, y].
    move(visitorAt, fixAt) {
      visitor?.setAttribute('cx', visitorAt[0]);
      visitor?.setAttribute('cy', visitorAt[1]);
      fix?.setAttribute('cx', fixAt[0]);
      fix?.setAttribute('cy', fixAt[1]);
    },
  };
}
