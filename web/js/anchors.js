// XR anchors for the core's anchored objects: one made where the object was placed, and each
// frame the anchor's pose, as the session refines it, goes back to the core so the object stays
// put in the real world. Without anchors in the session there is nothing to do: the core keeps
// the pose it placed the object at.

export function createAnchors(app, axes) {
  const anchors = new Map(); // drawable id -> { anchor: XRAnchor | null until made }

  const drop = (id) => {
    anchors.get(id).anchor?.delete();
    anchors.delete(id);
  };

  return {
    // Before the core's frames: where each anchor is now.
    update(frame, space) {
      for (const [id, { anchor }] of anchors) {
        if (!anchor || !frame.trackedAnchors?.has(anchor)) continue;
        const pose = frame.getPose(anchor.anchorSpace, space);
        if (!pose) continue;
        const { position, rotation } = axes.toSession(pose.transform.position,
                                                      pose.transform.orientation);
        app.setAnchorPose(id, ...position, ...rotation);
      }
    },
    // After them: anchors for objects just placed, none for objects gone.
    sync(frame, space, drawables) {
      const live = new Set();
      for (const { id, anchored, position, rotation } of drawables) {
        if (!anchored) continue;
        live.add(id);
        if (anchors.has(id)) continue;
        const entry = { anchor: null };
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
