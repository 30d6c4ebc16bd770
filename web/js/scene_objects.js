// The core's objects as three.js draws them, in the AR views and in the preview alike: each one's
// placeholder until its model arrives, its name above it, and the placement of both from the
// object's pose, so that a sculpture stands the same wherever it is seen.
import * as THREE from 'three';
import { createModelSource, nameLabel, placeholder, sizeLabel } from './models.js';
import { siteLook } from './site_file.js';

// Between an object's top and its name.
const kLabelGap = 0.2; // metres

// Gives back what `object` and everything below it hold on the GPU: geometries, materials and
// their textures (a label's canvas goes with its texture). A model's clones share the source's;
// the renderer uploads them again should another clone be drawn.
export function dispose(object) {
  object.traverse(({ geometry, material }) => {
    geometry?.dispose();
    for (const used of [material ?? []].flat()) {
      for (const value of Object.values(used)) if (value?.isTexture) value.dispose();
      used.dispose();
    }
  });
}

// A model of unknown units made `height` metres tall before the scale; otherwise as it comes.
function fitted(model, height) {
  if (height === null) return model;
  const size = new THREE.Box3().setFromObject(model).getSize(new THREE.Vector3());
  if (size.y > 0) model.scale.multiplyScalar(height / size.y);
  const group = new THREE.Group();
  group.add(model);
  return group;
}

// The objects live in `scene`. `controller`: the core's controller ({name, atCoordinates}) whose
// placeholders are drawn.
export function createSceneObjects(scene, controller) {
  const modelOf = createModelSource();
  // drawable id -> {holder, label, box (the holder's content in its own axes), look}
  const shown = new Map();
  const drawn = new THREE.Box3();
  const centre = new THREE.Vector3();
  const lift = new THREE.Vector3();
  // What the objects were last placed from: the same items on the same ground, with no content
  // changed since, place them where they are.
  let placed = null;

  // The box is measured before the content joins its holder, in the holder's own axes.
  const setContent = (entry, content) => {
    content.updateMatrixWorld(true);
    entry.box.setFromObject(content);
    dispose(entry.holder);
    entry.holder.clear();
    entry.holder.add(content);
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

  // An object whose site stands on the ground is lowered or raised onto it; the others keep their
  // origin at the placement point. Its name floats above what is drawn, as wide as it.
  const place = ({ holder, label, box, look }, { position, rotation, scale }, ground) => {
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
  };

  return {
    // `items`: [{id, template, position, rotation, scale}] in the scene's axes, whose ground is at
    // height `ground`; a new array whenever they change.
    sync(items, ground = 0) {
      if (placed?.items === items && placed.ground === ground) return;
      placed = { items, ground };
      const live = new Set();
      for (const item of items) {
        live.add(item.id);
        place(shown.get(item.id) ?? add(item.id, item.template), item, ground);
      }
      for (const id of [...shown.keys()]) if (!live.has(id)) remove(id);
    },
    clear() {
      for (const id of [...shown.keys()]) remove(id);
      placed = null;
    },
  };
}
