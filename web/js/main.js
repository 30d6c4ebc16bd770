// Boot of the page: the capability check, the core module, the bridge through which the core
// reaches the browser, and the frame loop.
import createSitewalkModule from '../sitewalk_web.js';
import { installBack } from './back.js';
import { showEndScreen } from './end_screen.js';
import { createFrameExchange } from './frame_exchange.js';
import { createLocation, geolocationAvailable } from './location.js';
import { createLog } from './log.js';
import { startLoop } from './loop.js';
import { createMessages } from './messages.js';
import { startOffline } from './offline.js';
import { createPermissions } from './permissions.js';
import { settingsGet, settingsSet as storeSetting } from './settings.js';
import { showSiteFileError, siteFileFiles, useSiteFile } from './site_file.js';
import { createUi } from './ui.js';
import { createArView } from './ar_view.js';
import { chooseArView } from './xr.js';

const params = new URLSearchParams(location.search);

// The dialog layout is a screen of a fixed width in pixels, as tall as the viewport's shape makes
// it, scaled to the viewport: the toolkit's dialogs are laid out in pixels, and on a dense phone
// screen its device pixels would make them a thumbnail.
const kLayoutWidth = 640;
const screenSize = () => [kLayoutWidth, Math.round((kLayoutWidth * innerHeight) / innerWidth)];

// The core exists only once its module has loaded, and the page's services are made before it:
// their callbacks reach it through this binding.
let app = null;

const messages = createMessages(document.getElementById('messages'));
// A boot step that fails leaves nothing to show: the visitor is told instead of meeting a blank
// page.
const stopBoot = (error) => {
  document.getElementById('boot-failed').hidden = false;
  throw error;
};
const writeLog = createLog(params.has('log') ? document.getElementById('log-panel') : null);
const log = (line) => {
  writeLog(line);
  messages.heard(line);
};
const geo = createLocation({
  onFix(...fix) {
    messages.hide('location-off');
    app.locationFix(...fix);
  },
  onError(code) {
    // The permission was granted before the AR scene asked for fixes: a refusal now is access
    // turned off.
    if (code === GeolocationPositionError.PERMISSION_DENIED) messages.show('location-off');
    app.locationError(code);
  },
});
const permissions = await createPermissions((id, answer) => {
  if (answer === 'granted') geo.warmUp();
  app.permissionAnswer(id, answer);
}).catch(stopBoot);
// The receiver warms up while the visitor reads the menu.
if (permissions.locationGranted()) geo.warmUp();
// A refused write leaves the menu as it was: the visitor is told why.
const settingsSet = (key, value) => {
  const stored = storeSetting(key, value);
  if (!stored) messages.show('storage-refused');
  return stored;
};
const view = await chooseArView(params.get('view'));
// A disabled AR button alone leaves a visitor on an unsuitable phone guessing.
document.getElementById('ar-unavailable').hidden = view !== null;

const Module = await createSitewalkModule().catch(stopBoot);
try {
  await useSiteFile(Module, params);
} catch (error) {
  showSiteFileError(error.message);
  throw error;
}
// The core's names for what the page acts on.
const facts = Module.facts();
const controller = facts.controllers.find(({ name }) => name === params.get('controller')) ??
                   facts.controllers[0];
const showUi = createUi(
  {
    labels: document.getElementById('labels'),
    buttons: document.getElementById('buttons'),
    dialogs: document.getElementById('dialogs'),
  },
  {
    press(object) {
      // A press that opens the AR scene starts its session within this press, the visitor's tap.
      if (app.press(object)) arView.startFromTap();
    },
    tap: (x, y) => app.tap(x, y),
    menuScene: facts.menuScene,
  });
const [screenWidth, screenHeight] = screenSize();
app = Module.createApp(
  {
    log,
    settingsGet,
    settingsSet,
    ...permissions.forApp(facts.fineLocationPermission),
    startLocation: geo.startLocation,
    enableCompass: geo.enableCompass,
    showUi(json) {
      showUi(json);
      messages.sceneChanged(app.sceneName() === facts.arScene);
      arView.sceneChanged(app.sceneName());
    },
    arSessionReset: () => arView.sessionReset(),
  },
  {
    screenWidth,
    screenHeight,
    framesPerSecond: 60,
    controller: controller.name,
    geolocation: geolocationAvailable,
    planeDetection: view !== null,
    raycast: view !== null,
  });

const exchange = createFrameExchange(Module, app);
const arView = createArView({
  app,
  exchange,
  overlayRoot: document.getElementById('scene'),
  messages,
  view,
  controller,
  alignToCompass: controller.atCoordinates,
  arScene: facts.arScene,
});

addEventListener('resize', () => app.resize(...screenSize()));
startOffline(document.getElementById('offline-status'), siteFileFiles());
installBack(() => app.backKey());
app.boot();
startLoop(exchange, arView, () => {
  geo.stop();
  showEndScreen();
});
