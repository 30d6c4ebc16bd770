// The drawing of the AR view: the core's live objects over the camera image. In an immersive
// session three.js's WebXR renderer draws them, its camera following the session's viewer in the
// XR reference space; otherwise a transparent canvas on the page does, over the camera's video,
// with the camera where the view puts it, in the same axes.
import * as THREE from 'three';
import { createSceneObjects } from './scene_objects.js';

// The console's plain lines are the app's log: the library's notes (a lost WebGL context, and
// its restoring) go to the debug level, its warnings and errors stay as they are.
THREE.setConsoleFunction((type, message, ...params) =>
  (type === 'log' ? console.debug : console[type])(message, ...params));

// `immersive` (the default): drawn into an immersive session, else on the page. `controller`:
// the core's controller ({name, atCoordinates}) whose placeholders are drawn.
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

  const objects = createSceneObjects(scene, controller);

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
    // is at height `ground`; a new array whenever they change.
    sync: (items, ground) => objects.sync(items, ground),
    render: () => renderer.render(scene, camera),
    clear: () => objects.clear(),
  };
}
