// The drawing of the AR view: the core's live objects over the camera image. In an immersive
// session three.js's WebXR renderer draws them, its camera following the session's viewer in the
// XR reference space; otherwise a transparent canvas on the page does, over the camera's video,
// with the camera where the view puts it, in the same axes.
import * as THREE from 'three';
import { createModelSource, nameLabel, placeholder, sizeLabel } from './models.js';
import { siteLook } from './site_file.js';

// The console's plain lines are the app's log: the library's notes (a lost WebGL context, and
// its restoring) go to the debug level, its warnings and errors stay as they are.
THREE.setConsoleFunction((type, message, ...params) =>
  (type === 'log' ? console.debug : console[type])(message, ...params));

// Gives back what `object` and everything below it hold on the GPU: geometries, materials and
// their textures (a label's canvas goes with its texture). A model's clones share the source's;
// the renderer uploads them again should another clone be drawn.
function dispose(object) {
  object.traverse(({ geometry, material }) => {
    geometry?.dispose();
    for (const used of [material ?? []].flat()) {
      for (const value of Object.values(used)) if (value?.isTexture) value.dispose();
      used.dispose();
    }
  });
}

// Between an object's top and its name.
const kLabelGap = 0.2; // metres

// `immersive` (the default): drawn into an immersive session, else on the page. `controller`:
// 'plane' or 'coordinates', whose placeholders are drawn.
export function createSceneView({ immersive = true, controller }) {
  const renderer = new THREE.WebGLRenderer({ alpha: true, antialias: true });
  renderer.setPixelRatio(devicePixelRatio);
  renderer.xr.enabled = immersive;
  const scene = new THREE.Scene();
  const camera = new THREE.PerspectiveCamera();
  const fit = () => {
    renderer.setSize(innerWidth, innerHeight);
    camera.aspect = innerWidth / innerHeight;
    camera.updateProjectionMatrix();
  };
  // Daylight: a sky above and ground bounce below, and the sun from high up.
  scene.add(new THREE.HemisphereLight(0xdfefff, 0x5b5040, 1.6));
  const sun = new THREE.DirectionalLight(0xfff4e0, 2.2);
  sun.position.set(3, 10, 2);
  scene.add(sun);

  const modelOf = createModelSource();
  // drawable id -> {holder, label, box (the holder's content in its own axes), look}
  const shown = new Map();
  const drawn = new THREE.Box3();
  const centre = new THREE.Vector3();
  const lift = new THREE.Vector3();

  // The box is measured before the content joins its holder, in the holder's own axes.
  const setContent = (entry, content) => {
    content.updateMatrixWorld(true);
    entry.box.setFromObject(content);
    dispose(entry.holder);
    entry.holder.clear();
    entry.holder.add(content);
  };

  // A model of unknown units made `height` metres tall before the scale; otherwise as it comes.
  const fitted = (model, height) => {
    if (height === null) return model;
    const size = new THREE.Box3().setFromObject(model).getSize(new THREE.Vector3());
    if (size.y > 0) model.scale.multiplyScalar(height / size.y);
    const group = new THREE.Group();
    group.add(model);
    return group;
  };

  // What the objects were last placed from: the same items on the same ground, with no content
  // changed since, place them where they are.
  let placed = null;

  const add = (id, template) => {
    const look = siteLook(template);
    const entry = {
      holder: new THREE.Group(), label: nameLabel(template), box: new THREE.Box3(), look,
    };
    setContent(entry, placeholder(template, controller, look));
    modelOf(template).then((model) => {
      if (!model || shown.get(id) !== entry) return;
      setContent(entry, fitted(model, look.height));
      placed = null;
    });
    shown.set(id, entry);
    scene.add(entry.holder, entry.label);
    return entry;
  };

  const remove = (id) => {
    const { holder, label } = shown.get(id);
    scene.remove(holder, label);
    dispose(holder);
    dispose(label);
    shown.delete(id);
  };

  return {
    // Starts drawing into `session`, in the reference space of `referenceSpaceType`; resolves to
    // that space once the session has a base layer.
    async start(session, referenceSpaceType) {
      renderer.xr.setReferenceSpaceType(referenceSpaceType);
      await renderer.xr.setSession(session);
      return renderer.xr.getReferenceSpace();
    },
    // Draws on the page, in `layer` (a full-screen element), until hidden.
    show(layer) {
      Object.assign(renderer.domElement.style, { position: 'absolute', left: '0', top: '0' });
      layer.append(renderer.domElement);
      fit();
      addEventListener('resize', fit);
    },
    hide() {
      renderer.domElement.remove();
      removeEventListener('resize', fit);
    },
    // Where the page's camera is, in the drawing's axes, and its vertical field of view.
    setViewer(position, rotation, fovDegrees) {
      camera.position.fromArray(position);
      camera.quaternion.fromArray(rotation);
      if (camera.fov === fovDegrees) return;
      camera.fov = fovDegrees;
      camera.updateProjectionMatrix();
    },
    // The session's frames (or the window's, on the page), and only those: callback(time,
    // xrFrame), or null to stop.
    setFrameLoop: (callback) => (immersive ? renderer.xr : renderer).setAnimationLoop(callback),
    // `items`: [{id, template, position, rotation, scale}] in the XR reference space, whose ground
    // is at height `ground`. An object whose site stands on the ground is lowered or raised onto
    // it; the others keep their origin at the placement point.
    // `items` is a new array whenever they change.
    sync(items, ground = 0) {
      if (placed?.items === items && placed.ground === ground) return;
      placed = { items, ground };
      const live = new Set();
      for (const { id, template, position, rotation, scale } of items) {
        live.add(id);
        const entry = shown.get(id) ?? add(id, template);
        const { holder, label, box, look } = entry;
        holder.position.fromArray(position);
        holder.quaternion.fromArray(rotation);
        holder.scale.fromArray(scale);
        holder.updateMatrixWorld();
        drawn.copy(box).applyMatrix4(holder.matrixWorld);
        if (look.base === 'ground' && !drawn.isEmpty()) {
          lift.set(0, ground - drawn.min.y, 0);
          holder.position.add(lift);
          drawn.translate(lift);
        }
        drawn.getCenter(centre);
        sizeLabel(label, Math.max(drawn.max.x - drawn.min.x, drawn.max.z - drawn.min.z));
        label.position.set(centre.x, drawn.max.y + kLabelGap + label.scale.y / 2, centre.z);
      }
      for (const id of [...shown.keys()]) if (!live.has(id)) remove(id);
    },
    render: () => renderer.render(scene, camera),
    clear() {
      for (const id of [...shown.keys()]) remove(id);
      placed = null;
    },
  };
}
