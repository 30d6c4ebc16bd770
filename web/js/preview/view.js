// The preview's 3D view: what the simulated phone's camera sees, at eye height along the walk. The
// sculptures are the AR views' own (models.js: placeholders, models, name labels, each placed as
// the AR view places it); the sky, the ground, every zone's outline in its site's colour and the
// path are the preview's, since a camera image shows those on a phone.
import * as THREE from 'three';
import { createAxes } from '../axes.js';
import { createModelSource, nameLabel, placeholder, sizeLabel } from '../models.js';
import { siteLook } from '../site_file.js';

const kGroundColour = 0x7a9a58;
const kSkyColour = 0xa9cdee;
const kPathColour = 0xf4f1e8;
const kGroundMetres = 6000;
// Between an object's top and its name.
const kLabelGap = 0.2; // metres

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

function dispose(object) {
  object.traverse((part) => {
    part.geometry?.dispose();
    part.material?.map?.dispose();
    part.material?.dispose();
  });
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

  const modelOf = createModelSource();
  // drawable id -> {holder, label, box (the holder's content in its own axes), look}
  const shown = new Map();
  const drawn = new THREE.Box3();
  const centre = new THREE.Vector3();
  const lift = new THREE.Vector3();
  const setContent = (entry, content) => {
    content.updateMatrixWorld(true);
    entry.box.setFromObject(content);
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
  const add = (id, template) => {
    const look = siteLook(template);
    const entry = {
      holder: new THREE.Group(), label: nameLabel(template), box: new THREE.Box3(), look,
    };
    setContent(entry, placeholder(template, controller, look));
    modelOf(template).then((model) => {
      if (!model || shown.get(id) !== entry) return;
      setContent(entry, fitted(model, look.height));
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
  // As the AR view does: a sculpture whose site stands on the ground is set on it (the simulated
  // session's floor, at height 0), the others keep their origin at the placement point.
  const place = ({ holder, label, box, look }, { position, rotation, scale }) => {
    holder.position.fromArray(position);
    holder.quaternion.fromArray(rotation);
    holder.scale.fromArray(scale);
    holder.updateMatrixWorld();
    drawn.copy(box).applyMatrix4(holder.matrixWorld);
    if (look.base === 'ground' && !drawn.isEmpty()) {
      lift.set(0, -drawn.min.y, 0);
      holder.position.add(lift);
      drawn.translate(lift);
    }
    drawn.getCenter(centre);
    sizeLabel(label, Math.max(drawn.max.x - drawn.min.x, drawn.max.z - drawn.min.z));
    label.position.set(centre.x, drawn.max.y + kLabelGap + label.scale.y / 2, centre.z);
  };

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
      const live = new Set();
      for (const item of items) {
        live.add(item.id);
        place(shown.get(item.id) ?? add(item.id, item.template), item);
      }
      for (const id of [...shown.keys()]) if (!live.has(id)) remove(id);
      renderer.render(scene, camera);
      return { items, listener: eye };
    },
    clear() {
      for (const id of [...shown.keys()]) remove(id);
      this.setGround(null);
    },
  };
}
