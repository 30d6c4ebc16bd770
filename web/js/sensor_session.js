// The sensor kind of AR view, for a browser without immersive AR: the camera's video behind a
// transparent canvas, the camera turned by the motion sensors and, with the coordinates
// controller, standing where the fixes put it. It tracks nothing: one plane, the ground at eye
// height below the camera, stands for what a WebXR session finds, so both controllers place as
// they do there, but nothing keeps an object to its place in the park as the visitor walks. Its
// life: the camera and the motion sensors asked for within a tap, a frame for each of the
// window's animation frames, ended by the app.
import { createAxes } from './axes.js';
import { createLayer, openCamera, verticalFov } from './camera.js';
import { kCompassWaitMs } from './compass.js';
import { cameraRotation } from './device_axes.js';
import { createGroundFilter } from './ground_filter.js';
import {
  askForMotion, isSafari, screenAngle, watchAbsoluteAlpha, watchOrientation,
} from './motion_sensors.js';

// The ground, the one plane this view has, in the drawing's space; the eye above it.
const kGround = 0;
const kEyeHeight = 1.5; // metres
// A phone whose sensors say nothing by then has none the page can read.
const kOrientationWaitMs = 2000;
const kUnturned = [0, 0, 0, 1];

const kWhereToAllow = {
  safari: { camera: 'Settings > Safari > Camera',
            motion: 'Settings > Safari > Motion & Orientation Access' },
  other: { camera: 'the site settings (the icon left of the address): Camera',
           motion: 'the site settings (the icon left of the address): Motion sensors' },
};
const where = () => kWhereToAllow[isSafari() ? 'safari' : 'other'];
const kMessages = {
  cameraRefused: () => 'The camera is not allowed, so the AR view cannot start. ' +
                       `Allow it in ${where().camera}, then tap again.`,
  noCamera: () => 'This device has no camera the AR view can open.',
  motionRefused: () => 'The motion sensors are not allowed, so the AR view cannot turn with ' +
                       `the phone. Allow them in ${where().motion}, then tap again.`,
  noMotion: () => 'No motion sensor reading: the view does not turn with the phone. The walk ' +
                  'goes on: the cell and the sites still follow your location. On a screen ' +
                  'without motion sensors, preview.html shows the whole walk instead.',
  noDrawing: () => 'This browser cannot draw the AR view. The walk goes on: the cell and the ' +
                   'sites still follow your location.',
};

function cameraFailure(error) {
  return error?.name === 'NotAllowedError' || error?.name === 'SecurityError'
    ? kMessages.cameraRefused() : kMessages.noCamera();
}

// `host`: what the AR view gives every kind of session (ar_view.js).
export function createSensorSource(host) {
  const { app, exchange, alignToCompass } = host;
  const { layer, video } = createLayer();
  const absoluteAlpha = watchAbsoluteAlpha();
  let sceneView = null;

  function start() {
    let ending = false;
    let running = null;
    // Both within the tap: Safari asks for neither outside one.
    const motionAsked = askForMotion();
    const cameraOpened = openCamera();

    const begin = async () => {
      const [motion, camera] = await Promise.allSettled([motionAsked, cameraOpened]);
      const failure = camera.status === 'rejected' ? cameraFailure(camera.reason)
        : motion.status === 'rejected' || motion.value !== 'granted' ? kMessages.motionRefused()
          : null;
      if (failure || ending) {
        for (const track of camera.value?.getTracks() ?? []) track.stop();
        if (failure) host.showMessage(failure);
        if (ending) host.ended();
        return false;
      }
      try {
        sceneView ??= host.sceneView(await host.sceneViewModule(), { immersive: false });
      } catch {
        // No WebGL, or the drawing's module did not load (each says so on the console): the
        // camera goes, the walk goes on.
        for (const track of camera.value.getTracks()) track.stop();
        host.showMessage(kMessages.noDrawing());
        if (ending) host.ended();
        return false;
      }
      running = run(camera.value);
      if (ending) running.stop();
      return !ending;
    };

    return {
      ready: begin(),
      end() {
        ending = true;
        running?.stop();
      },
    };
  }

  // The view, from the camera's first picture to the end.
  function run(stream) {
    const orientation = watchOrientation(absoluteAlpha);
    const ground = createGroundFilter();
    const axes = createAxes();
    let camera = stream;
    let reopening = false;
    let stopped = false;
    let startedAt = null;
    let lastTime = null;
    let noticeShown = false;
    let notice = null;
    let silenceShown = false;
    // The picture's shape and the window's change seldom: reading the window's size each frame
    // could make the browser lay the page out again.
    let fov = verticalFov(video);
    const refit = () => { fov = verticalFov(video); };

    const show = (picture) => {
      camera = picture;
      video.srcObject = picture;
      video.play().catch(() => {
        // Stopped again before it played: the next picture plays.
      });
    };
    const stopCamera = () => {
      for (const track of camera?.getTracks() ?? []) track.stop();
      camera = null;
      video.srcObject = null;
    };
    // The camera is the visitor's only while they look: a hidden page lets it go. A picture that
    // comes once the page is hidden again, or the view is over, goes at once.
    const onVisibility = () => {
      if (document.hidden) {
        stopCamera();
        return;
      }
      if (camera || reopening) return;
      reopening = true;
      openCamera().then((picture) => {
        reopening = false;
        if (!stopped && !document.hidden) show(picture);
        else for (const track of picture.getTracks()) track.stop();
      }, (error) => {
        reopening = false;
        if (!stopped) host.showMessage(cameraFailure(error));
      });
    };

    const standing = (seconds) => {
      const visitor = alignToCompass ? app.visitorGroundPosition() : null;
      // No map yet, or a new one (the AR scene loaded again, in a session space of its own): the
      // camera starts over at the session's origin.
      if (!visitor) {
        ground.reset();
        return [0, kEyeHeight, 0];
      }
      const [x, z] = ground.step([visitor[0], visitor[2]], seconds);
      return [x, kEyeHeight, z];
    };

    const turned = (time) => {
      const reading = orientation.reading();
      if (!reading && !silenceShown &&
          (orientation.silent() || time - startedAt >= kOrientationWaitMs)) {
        silenceShown = true;
        host.showMessage(kMessages.noMotion());
      } else if (reading && silenceShown) {
        silenceShown = false;
        host.showMessage(null);
      }
      if (!reading) return kUnturned;
      const offset = alignToCompass ? orientation.offset() : 0;
      if (offset === null && !noticeShown && time - startedAt >= kCompassWaitMs) {
        noticeShown = true;
        notice = host.showCompassNotice();
      }
      return cameraRotation(reading, screenAngle(), offset ?? 0);
    };

    const onFrame = (time) => {
      startedAt ??= time;
      const seconds = Math.min(1, (time - (lastTime ?? time)) / 1000);
      lastTime = time;
      const position = standing(seconds);
      const rotation = turned(time);
      const pose = exchange.postCameraPose();
      pose.set(position);
      pose.set(rotation, 3);
      exchange.postTrackedPlanes(host.planesLost(time) ? 0 : 1);
      const viewer = axes.toXr(position, rotation);
      sceneView.setViewer(viewer.position, viewer.rotation, fov);
      host.draw(time, axes, viewer, kGround);
    };

    document.body.append(layer);
    sceneView.show(layer);
    show(stream);
    host.lift(true);
    document.addEventListener('visibilitychange', onVisibility);
    video.addEventListener('resize', refit);
    addEventListener('resize', refit);
    sceneView.setFrameLoop(onFrame);
    host.framesBegun();

    return {
      stop() {
        stopped = true;
        document.removeEventListener('visibilitychange', onVisibility);
        video.removeEventListener('resize', refit);
        removeEventListener('resize', refit);
        orientation.stop();
        stopCamera();
        notice?.remove();
        if (silenceShown) host.showMessage(null);
        sceneView.hide();
        layer.remove();
        host.ended();
      },
    };
  }

  return { start };
}
