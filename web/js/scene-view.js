// The drawing of the AR view: the core's live objects over the camera image, through three.js's
// WebXR renderer, whose camera follows the session's viewer in the XR reference space.
import * as THREE from 'three';
import { createModelSource, placeholder } from './models.js';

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

export function createSceneView() {
  const renderer = new THREE.WebGLRenderer({ alpha: true, antialias: true });
  renderer.setPixelRatio(devicePixelRatio);
  renderer.xr.enabled = true;
  const scene = new THREE.Scene();
  const camera = new THREE.PerspectiveCamera();
  // Daylight: a sky above and ground bounce below, and the sun from high up.
  scene.add(new THREE.HemisphereLight(0xdfefff, 0x5b5040, 1.6));
  const sun = new THREE.DirectionalLight(0xfff4e0, 2.2);
  sun.position.set(3, 10, 2);
  scene.add(sun);

  const modelOf = createModelSource();
  const shown = new Map(); // drawable id -> THREE.Group

  const add = (id, template) => {
    const holder = new THREE.Group();
    holder.add(placeholder(template));
    modelOf(template).then((model) => {
      if (!model || shown.get(id) !== holder) return;
      dispose(holder);
      holder.clear();
      holder.add(model);
    });
    shown.set(id, holder);
    scene.add(holder);
    return holder;
  };

  const remove = (id) => {
    const holder = shown.get(id);
    scene.remove(holder);
    dispose(holder);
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
    // The session's frames, and only those: callback(time, xrFrame), or null to stop.
    setFrameLoop: (callback) => renderer.xr.setAnimationLoop(callback),
    // `items`: [{id, template, position, rotation, scale}] in the XR reference space.
    sync(items) {
      const live = new Set();
      for (const { id, template, position, rotation, scale } of items) {
        live.add(id);
        const holder = shown.get(id) ?? add(id, template);
        holder.position.fromArray(position);
        holder.quaternion.fromArray(rotation);
        holder.scale.fromArray(scale);
      }
      for (const id of [...shown.keys()]) if (!live.has(id)) remove(id);
    },
    render: () => renderer.render(scene, camera),
    clear() {
      for (const id of [...shown.keys()]) remove(id);
    },
  };
}
