// The frame loop: every animation frame advances the engine to the wall clock, which runs as many
// fixed steps as are due. While an AR session runs the frames are the session's, which the AR view
// hands to the same step; the window's frames come back when it ends. The loop ends when the app
// asks to quit.

// `exchange`: the app's frame exchange (frame_exchange.js).
export function startLoop(exchange, arView, onQuit) {
  let windowFrame = null;
  const step = (nowMs) => {
    if (exchange.advance(nowMs)) return true;
    arView.close();
    onQuit();
    return false;
  };
  const frame = () => {
    windowFrame = null;
    if (arView.running()) return;
    if (step(performance.now())) windowFrame = requestAnimationFrame(frame);
  };
  arView.runFrames(step, () => {
    windowFrame ??= requestAnimationFrame(frame);
  });
  windowFrame = requestAnimationFrame(frame);
}
