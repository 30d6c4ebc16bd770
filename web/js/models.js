// The 3D object of each template: the site's own glTF model (models/<template>.glb beside the
// page) where there is one, otherwise a placeholder made here, distinct per template in shape and
// colour, about 1 to 2 m tall at scale 1, standing on its origin, with the site's name above it.
import * as THREE from 'three';
import { fileExists } from './files.js';
import { siteModelUrl } from './site_file.js';

// Keyed by template: the name of the site whose object it stands for.
export const kPlaceholders = {
  testgo1: { shape: 'box', colour: 0xe53935 },
  testgo2: { shape: 'sphere', colour: 0x1e88e5 },
  AlberoMuscoloso: { shape: 'cone', colour: 0x2e7d32 },
  Arciere: { shape: 'cylinder', colour: 0xfb8c00 },
  Chimera: { shape: 'dodecahedron', colour: 0x8e24aa },
  Chimera2: { shape: 'octahedron', colour: 0xd81b60 },
  Chimera3: { shape: 'icosahedron', colour: 0x00acc1 },
  ScagliaPietra: { shape: 'tetrahedron', colour: 0x6d4c41 },
  ScagliaPietra2: { shape: 'capsule', colour: 0xc0ca33 },
  PietreForate: { shape: 'torus', colour: 0x546e7a },
  Medusa: { shape: 'torusKnot', colour: 0x00897b },
  SpiritoFuoco: { shape: 'flame', colour: 0xff3d00 },
  SerpentePietra: { shape: 'coil', colour: 0x7cb342 },
  Buddha: { shape: 'stack', colour: 0xffc107 },
};

// Geometries centred on the origin; placeholder() stands them on the ground.
const kGeometries = {
  box: () => new THREE.BoxGeometry(0.9, 1.5, 0.9),
  sphere: () => new THREE.SphereGeometry(0.7, 32, 16),
  cone: () => new THREE.ConeGeometry(0.6, 1.8, 24),
  cylinder: () => new THREE.CylinderGeometry(0.35, 0.35, 1.7, 24),
  dodecahedron: () => new THREE.DodecahedronGeometry(0.75),
  octahedron: () => new THREE.OctahedronGeometry(0.8).scale(1, 1.2, 1),
  icosahedron: () => new THREE.IcosahedronGeometry(0.75),
  tetrahedron: () => new THREE.TetrahedronGeometry(0.9),
  capsule: () => new THREE.CapsuleGeometry(0.35, 1, 8, 16),
  torus: () => new THREE.TorusGeometry(0.55, 0.2, 16, 48),
  torusKnot: () => new THREE.TorusKnotGeometry(0.45, 0.15, 96, 16),
  flame: () => new THREE.ConeGeometry(0.45, 1.6, 5).rotateY(0.3),
  coil: () => new THREE.TorusKnotGeometry(0.5, 0.12, 128, 12, 1, 4).scale(1, 1.6, 1),
  stack: () => new THREE.CylinderGeometry(0.2, 0.7, 1.4, 8),
};

const kFallback = { shape: 'box', colour: 0xffffff };
const kLabelHeight = 0.25; // metres
const kLabelPixels = 64;

function labelSprite(text) {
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
  sprite.scale.set((kLabelHeight * canvas.width) / canvas.height, kLabelHeight, 1);
  return sprite;
}

// The placeholder of `template`, its base at the origin.
export function placeholder(template) {
  const { shape, colour } = kPlaceholders[template] ?? kFallback;
  const geometry = kGeometries[shape]();
  geometry.computeBoundingBox();
  const mesh = new THREE.Mesh(geometry, new THREE.MeshStandardMaterial({
    color: colour, roughness: 0.6, metalness: 0.1, flatShading: true,
  }));
  mesh.position.y = -geometry.boundingBox.min.y;
  const group = new THREE.Group();
  group.add(mesh);
  const label = labelSprite(template);
  label.position.y = geometry.boundingBox.max.y - geometry.boundingBox.min.y + kLabelHeight;
  group.add(label);
  return group;
}

// The site's own model of each template, looked for once: a promise of a scene to clone, or of
// null when the site has none. The loader is fetched only for a site that has a model: most walks
// have none.
export function createModelSource() {
  let loader = null;
  const load = (url) => {
    loader ??= import('three/addons/loaders/GLTFLoader.js').then(({ GLTFLoader }) => new GLTFLoader());
    return loader.then((gltf) => gltf.loadAsync(url));
  };
  const found = new Map();
  return (template) => {
    if (!found.has(template)) {
      const named = siteModelUrl(template);
      const url = named ?? `models/${template}.glb`;
      const exists = named ? Promise.resolve(true) : fileExists(url);
      found.set(template, exists.then((there) =>
        there ? load(url).then((gltf) => gltf.scene, () => null) : null));
    }
    return found.get(template).then((scene) => scene && scene.clone(true));
  };
}
