// The 3D object of each template: the site's own glTF model (models/<template>.glb beside the
// page) where there is one, otherwise a placeholder made here, labelled with the site's name.
import * as THREE from 'three';
import { fileExists } from './files.js';
import { note } from './log.js';
import { siteModelUrl } from './site_file.js';

// Geometries of about a metre, centred on the origin, by the shape the core names for a built-in
// site; placeholder() sizes and places them.
const kGeometries = {
  box: () => new THREE.BoxGeometry(0.5, 1, 0.5),
  sphere: () => new THREE.SphereGeometry(0.5, 32, 16),
  cone: () => new THREE.ConeGeometry(0.25, 1, 24),
  cylinder: () => new THREE.CylinderGeometry(0.2, 0.2, 1, 24),
  dodecahedron: () => new THREE.DodecahedronGeometry(0.5),
  octahedron: () => new THREE.OctahedronGeometry(0.5).scale(0.8, 1, 0.8),
  icosahedron: () => new THREE.IcosahedronGeometry(0.5),
  tetrahedron: () => new THREE.TetrahedronGeometry(0.5).rotateX(-Math.PI / 5),
  capsule: () => new THREE.CapsuleGeometry(0.2, 0.6, 8, 16),
  torus: () => new THREE.TorusGeometry(0.4, 0.12, 16, 48),
  torusKnot: () => new THREE.TorusKnotGeometry(0.3, 0.1, 96, 16),
  flame: () => new THREE.ConeGeometry(0.18, 1, 5).rotateY(0.3),
  coil: () => new THREE.TorusKnotGeometry(0.25, 0.06, 128, 12, 1, 4).scale(1, 1.6, 1),
  stack: () => new THREE.CylinderGeometry(0.15, 0.45, 1, 8),
};
const kShapes = Object.keys(kGeometries);

// An author's site without a model: as tall as its `height`, or this, at scale 1.
const kAuthorHeight = 1.8; // metres
// The stand under a sculpture at its coordinates: the visitor's eyes stay below its top and
// between its legs.
const kStandHeight = 2.0; // metres
const kStandRadius = 1.0; // metres
const kStandColour = 0xb0bec5;

const kLabelPixels = 64;

// The site's name, to go above its object; sizeLabel() sizes it.
export function nameLabel(text) {
  const canvas = document.createElement('canvas');
  const context = canvas.getContext('2d');
  const font = `bold ${kLabelPixels * 0.7}px system-ui, sans-serif`;
  context.font = font;
  canvas.width = Math.ceil(context.measureText(text).width) + kLabelPixels / 2;
  canvas.height = kLabelPixels;
  context.font = font;
  context.fillStyle = 'rgba(0, 0, 0, 0.7)';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = '#ffffff';
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  context.fillText(text, canvas.width / 2, canvas.height / 2);
  const texture = new THREE.CanvasTexture(canvas);
  texture.colorSpace = THREE.SRGBColorSpace;
  const sprite = new THREE.Sprite(new THREE.SpriteMaterial({ map: texture, depthTest: false }));
  sprite.userData.aspect = canvas.width / canvas.height;
  return sprite;
}

// At most this tall, and no wider than the object below it unless that is narrower than this.
const kLabelHeight = 0.3; // metres as drawn
const kLabelNarrowest = 0.6; // metres as drawn

export function sizeLabel(sprite, objectWidth) {
  const { aspect } = sprite.userData;
  const height = Math.min(kLabelHeight, Math.max(objectWidth, kLabelNarrowest) / aspect);
  sprite.scale.set(height * aspect, height, 1);
}

// FNV-1a: the same number for a name on every browser and every visit.
function nameHash(name) {
  let hash = 0x811c9dc5;
  for (const char of new TextEncoder().encode(name)) {
    hash = Math.imul(hash ^ char, 0x01000193) >>> 0;
  }
  return hash;
}

// The look of an author's site without a model: a shape and a clear, saturated colour from its
// name.
export function authorLook(name) {
  const hash = nameHash(name);
  const colour = new THREE.Color().setHSL(((hash >>> 8) % 360) / 360, 0.7, 0.5);
  return { shape: kShapes[hash % kShapes.length], colour: colour.getHex() };
}

// Double-sided, so that a camera inside an object sees a wall of its colour, as a visitor would
// take it, rather than nothing.
const material = (colour) => new THREE.MeshStandardMaterial({
  color: colour, roughness: 0.6, metalness: 0.1, flatShading: true, side: THREE.DoubleSide,
});

// `height` tall and at most `width` across, its base `base` above the origin.
function body(shape, colour, { height, width = height, lift = 0 }, base) {
  const geometry = kGeometries[shape]();
  geometry.computeBoundingBox();
  const { min, max } = geometry.boundingBox;
  const size = height / (max.y - min.y);
  const across = Math.min(size, width / Math.max(max.x - min.x, max.z - min.z));
  geometry.translate(-(min.x + max.x) / 2, -min.y, -(min.z + max.z) / 2)
    .scale(across, size, across).translate(0, base + lift, 0);
  return new THREE.Mesh(geometry, material(colour));
}

function stand(top) {
  const group = new THREE.Group();
  const stone = material(kStandColour);
  const slab = new THREE.Mesh(new THREE.CylinderGeometry(kStandRadius + 0.1, kStandRadius + 0.1,
                                                         0.08, 32), stone);
  slab.position.y = top - 0.04;
  group.add(slab);
  for (let leg = 0; leg < 3; ++leg) {
    const angle = (leg * 2 * Math.PI) / 3;
    const post = new THREE.Mesh(new THREE.CylinderGeometry(0.06, 0.08, top, 8), stone);
    post.position.set(kStandRadius * Math.sin(angle), top / 2, kStandRadius * Math.cos(angle));
    group.add(post);
  }
  return group;
}

// The placeholder of `template` for `controller` (the core's {name, atCoordinates}), its origin at
// the placement point; `site` holds the site's `base`, `height` and the core's `placeholder` of a
// built-in site ({shape, colour} and, by controller, the figures as drawn at the `scale` the app
// gives its object). An object at its coordinates that rests on the ground stands on a stand the
// visitor can walk under. Sizes are before the scale.
export function placeholder(template, controller, site) {
  const built = site.placeholder;
  const { shape, colour } = built ?? authorLook(template);
  const figures = built ? built[controller.name]
    : { scale: 1, height: site.height ?? kAuthorHeight };
  const onStand = controller.atCoordinates && site.base === 'ground';
  const standTop = onStand ? kStandHeight : 0;
  const group = new THREE.Group();
  group.add(body(shape, colour, figures, standTop));
  if (onStand) group.add(stand(standTop));
  group.scale.setScalar(1 / figures.scale);
  return group;
}

// The most a model may weigh: more than a phone should fetch and hold for one sculpture.
export const kMaxModelBytes = 32 << 20;

// The model at `url` as a scene; throws an Error whose message says what is wrong with it.
async function loadModel(loader, url) {
  const response = await fetch(url).catch(() => null);
  if (!response?.ok) {
    throw new Error(response ? `not found (HTTP ${response.status})` : 'not found');
  }
  const declared = Number(response.headers.get('content-length'));
  if (declared > kMaxModelBytes) throw new Error(`larger than ${kMaxModelBytes} bytes`);
  const bytes = await response.arrayBuffer();
  if (bytes.byteLength > kMaxModelBytes) throw new Error(`larger than ${kMaxModelBytes} bytes`);
  try {
    return (await loader.parseAsync(bytes, new URL('.', url).href)).scene;
  } catch {
    throw new Error('not a glTF model');
  }
}

// The site's own model of each template, looked for once: a promise of a scene to clone, or of
// null when the site has none or it cannot be shown, which the ?log panel then says, once. The
// loader is fetched only for a site that has a model: most walks have none.
export function createModelSource() {
  let loader = null;
  const loaderOf = () => {
    loader ??= import('three/addons/loaders/GLTFLoader.js').then(({ GLTFLoader }) => new GLTFLoader());
    return loader;
  };
  const found = new Map();
  return (template) => {
    if (!found.has(template)) {
      const named = siteModelUrl(template);
      const url = named ?? `models/${template}.glb`;
      const exists = named === undefined ? fileExists(url) : Promise.resolve(named !== null);
      found.set(template, exists.then(async (there) => (there ? loadModel(await loaderOf(), url) : null))
        .catch((error) => {
          const file = url.slice(url.lastIndexOf('/') + 1);
          note(`${template}: model ${file} not shown: ${error.message}; showing the placeholder`);
          return null;
        }));
    }
    return found.get(template).then((scene) => scene && scene.clone(true));
  };
}
