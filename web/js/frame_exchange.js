// What a frame hands the core and reads back, through views of the core's memory rather than a
// call across for each value: the camera's pose and the planes tracked, posted before the core's
// frames run, and whether the app quit and the drawables' revision, written after them. A view
// empties when the module's memory grows, and is then taken anew. The frames run through the
// module's own export, without the bindings' checks of each call.

// `Module`: the core's module; `app`: its app.
export function createFrameExchange(Module, app) {
  let views = app.exchange();
  const address = views.app;
  const current = () => {
    if (views.cameraPose.length === 0) views = app.exchange();
    return views;
  };
  return {
    // The seven values of the camera's pose in session space (position x, y, z, rotation x, y,
    // z, w) to fill now; the core takes them at its next frames.
    postCameraPose() {
      const { cameraPosePosted, cameraPose } = current();
      cameraPosePosted[0] = 1;
      return cameraPose;
    },
    postTrackedPlanes(count) {
      current().trackedPlanes[0] = count;
    },
    // Runs the core's frames due at `nowMs`; false once the app has asked to quit.
    advance(nowMs) {
      Module._sitewalk_advance(address, nowMs);
      return current().quitRequested[0] === 0;
    },
    drawablesRevision: () => current().drawablesRevision[0],
  };
}
