// What a frame hands the core and reads back, through views of the core's memory rather than a
// call across for each value: the camera's pose and the planes tracked, posted before the core's
// frames run, and whether the app quit and the drawables' revision, written after them. A view
// empties when the module's memory grows, and is then taken anew. The frames run through the
// module's own export, without the bindings' checks of each call.

// The words' places, as the core lays them out.
const kCameraPosePosted = 0;
const kTrackedPlanes = 1;
const kQuitRequested = 2;
const kDrawablesRevision = 3;

// `Module`: the core's module; `app`: its app.
export function createFrameExchange(Module, app) {
  let views = app.exchange();
  const address = views.app;
  const current = () => {
    if (views.words.length === 0) views = app.exchange();
    return views;
  };
  return {
    // The seven values of the camera's pose in session space (position x, y, z, rotation x, y,
    // z, w) to fill now; the core takes them at its next frames.
    postCameraPose() {
      const { words, cameraPose } = current();
      words[kCameraPosePosted] = 1;
      return cameraPose;
    },
    postTrackedPlanes(count) {
      current().words[kTrackedPlanes] = count;
    },
    // Runs the core's frames due at `nowMs`; false once the app has asked to quit.
    advance(nowMs) {
      Module._sitewalk_advance(address, nowMs);
      return current().words[kQuitRequested] === 0;
    },
    drawablesRevision: () => current().words[kDrawablesRevision],
  };
}
