// XR anchors for the core's anchored objects: one made where the object was placed, and the
// anchor's pose, whenever the session refines it, goes back to the core so the object stays put in
// the real world. Without anchors in the session there is nothing to do: the core keeps the pose
// it placed the object at.

// An anchor's XR pose as last handed over, [x, y, z, qx, qy, qz, qw, alignment]: the core holds
// it, so the same pose turned the same way is not handed again.
function sameAsHanded(handed, { x, y, z }, orientation, alignment) {
  return handed[0] === x && handed[1] === y && handed[2] === z &&
         handed[3] === orientation.x && handed[4] === orientation.y &&
         handed[5] === orientation.z && handed[6] === orientation.w && handed[7] === alignment;
}

export function createAnchors(app, axes) {
  // drawable id -> { anchor: XRAnchor | null until made, handed }
  const anchors = new Map();
  const sessionPose = new Float64Array(7);

  const drop = (id) => {
    anchors.get(id).anchor?.delete();
    anchors.delete(id);
  };

  return {
    // Before the core's frames: where each anchor is now.
    update(frame, space) {
      for (const [id, { anchor, handed }] of anchors) {
        if (!anchor || !frame.trackedAnchors?.has(anchor)) continue;
        const pose = frame.getPose(anchor.anchorSpace, space);
        if (!pose) continue;
        const { position: p, orientation: q } = pose.transform;
        if (sameAsHanded(handed, p, q, axes.alignment())) continue;
        handed.set([p.x, p.y, p.z, q.x, q.y, q.z, q.w, axes.alignment()]);
        const s = axes.toSessionInto(p, q, sessionPose);
        app.setAnchorPose(id, s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
      }
    },
    // After them: anchors for objects just placed, none for objects gone.
    sync(frame, space, drawables) {
      const live = new Set();
      for (const { id, anchored, position, rotation } of drawables) {
        if (!anchored) continue;
        live.add(id);
        if (anchors.has(id)) continue;
        const entry = { anchor: null, handed: new Float64Array(8).fill(NaN) };
        anchors.set(id, entry);
        const xr = axes.toXr(position, rotation);
        const pose = new XRRigidTransform(
          { x: xr.position[0], y: xr.position[1], z: xr.position[2] },
          { x: xr.rotation[0], y: xr.rotation[1], z: xr.rotation[2], w: xr.rotation[3] });
        frame.createAnchor(pose, space).then((anchor) => {
          if (anchors.get(id) === entry) entry.anchor = anchor;
          else anchor.delete();
        }, () => {
          // The session could not anchor it: the object keeps the pose it was placed at.
        });
      }
      for (const id of [...anchors.keys()]) if (!live.has(id)) drop(id);
    },
    clear() {
      for (const id of [...anchors.keys()]) drop(id);
    },
  };
}
