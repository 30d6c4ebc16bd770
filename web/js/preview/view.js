// The preview's 3D view: what the simulated phone's camera sees, at eye height along the walk. The
// sculptures are the AR views' own (models.js: placeholders, models, name labels, each placed as
// the AR view places it); the sky, the ground, every zone's outline in its site's colour and the
// path are the preview's, since a camera image shows those on a phone.
import * as THREE from 'three';
import { createAxes } from '../axes.js';
import { createSceneObjects, dispose } from '../scene_objects.js';

const kGroundColour = 0x7a9a58;
const kSkyColour = 0xa9cdee;
const kPathColour = 0xf4f1e8;
const kGroundMetres = 6000;

// Engine session space without a compass turn: the XR space of the AR views is three.js's world.
const axes = createAxes();
const onGround = ([east, north], lift) => new THREE.Vector3(east, lift, -north);

function zoneMesh({ colour, corners }) {
  const points = corners.map((corner) => onGround(corner, 0.02));
  const group = new THREE.Group();
  const shape = new THREE.Shape(points.map(({ x, z }) => new THREE.Vector2(x, -z)));
  const fill = new THREE.Mesh(new THREE.ShapeGeometry(shape).rotateX(-Math.PI / 2),
    new THREE.MeshBasicMaterial({ color: colour, transparent: true, opacity: 0.35,
                                  depthWrite: false, side: THREE.DoubleSide }));
  fill.position.y = 0.01;
  group.add(fill);
  group.add(new THREE.LineLoop(new THREE.BufferGeometry().setFromPoints(points),
    new THREE.LineBasicMaterial({ color: colour })));
  return group;
}

// `controller`: the core's controller ({name, atCoordinates}) whose placeholders are drawn.
export function createPreviewView(container, controller) {
  const renderer = new THREE.WebGLRenderer({ antialias: true });
  renderer.setPixelRatio(devicePixelRatio);
  container.prepend(renderer.domElement);
  const scene = new THREE.Scene();
  scene.background = new THREE.Color(kSkyColour);
  scene.fog = new THREE.Fog(kSkyColour, 60, 400);
  const camera = new THREE.PerspectiveCamera(60, 1, 0.2, 2000);
  scene.add(new THREE.HemisphereLight(0xdfefff, 0x5b5040, 1.6));
  const sun = new THREE.DirectionalLight(0xfff4e0, 2.2);
  sun.position.set(3, 10, 2);
  scene.add(sun);
  // The ground is a backdrop, as the camera image is in the AR view: drawn first and hiding
  // nothing, so that a sculpture set below the ground shows whole and the marks on it show at a
  // walker's grazing angle.
  const ground = new THREE.Mesh(
    new THREE.PlaneGeometry(kGroundMetres, kGroundMetres).rotateX(-Math.PI / 2),
    new THREE.MeshLambertMaterial({ color: kGroundColour, depthWrite: false }));
  ground.renderOrder = -1;
  scene.add(ground);
  const marks = new THREE.Group();
  scene.add(marks);

  const resize = () => {
    const { clientWidth: width, clientHeight: height } = container;
    if (!width || !height) return;
    renderer.setSize(width, height, false);
    camera.aspect = width / height;
    camera.updateProjectionMatrix();
  };
  new ResizeObserver(resize).observe(container);
  resize();

  // Placed as the AR view places them, on the simulated session's floor at height 0.
  const objects = createSceneObjects(scene, controller);

  return {
    // The zones and the walk of the AR session now running ({zones: [{colour, corners}], path}
    // in session metres), or null to clear them.
    setGround(described) {
      for (const mark of [...marks.children]) {
        marks.remove(mark);
        dispose(mark);
      }
      if (!described) return;
      for (const zone of described.zones) marks.add(zoneMesh(zone));
      const path = described.path.map((point) => onGround(point, 0.04));
      marks.add(new THREE.Line(new THREE.BufferGeometry().setFromPoints(path),
        new THREE.LineBasicMaterial({ color: kPathColour })));
    },
    // The camera and the objects in session space; returns them in the view's space, for sound.
    show(state) {
      const eye = axes.toXr(state.cameraPosition, state.cameraRotation);
      camera.position.fromArray(eye.position);
      camera.quaternion.fromArray(eye.rotation);
      const items = state.objects.map((object) => ({
        ...object, ...axes.toXr(object.position, object.rotation),
      }));
      objects.sync(items);
      renderer.render(scene, camera);
      return { items, listener: eye };
    },
    clear() {
      objects.clear();
      this.setGround(null);
    },
  };
}
