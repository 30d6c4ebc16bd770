// The app's log lines that the browser tests expect, as the simulated phone writes them.
import { facts } from './core.mjs';

const kFineLocation = facts.fineLocationPermission;

export const kMenu = [
  'SceneSelection: Start',
  'AndroidPermissionChecker: Start',
  'CheckARFeatures:  Start',
];
export const kArFeatures = 'CheckARFeatures: Check features: plane and raycast enabled!!';
export const kAsking = 'AndroidPermissionChecker: asking permission';
export const kAlreadyGranted = 'AndroidPermissionChecker: Permission already granted';
export const kYouNeed = `SceneSelection: you need ${kFineLocation} for this scene`;

// The AR scene up to the first fix at the test site (accuracy 10 m, no altitude; the time is the
// browser's).
export const kArScene = [
  'ARobjPlacement: Awake',
  'ARSessionConfig: Start',
  'ARobjPlacement: Start',
  'S2Geofence: Start',
  'LocationService: Start.',
  /^LocationService: Location: Lat44\.49715 Lon: 11\.27762 Alt: 0 horizAccuracy: 10 verticalAccuracy: 0 time: \d+(\.\d+)?$/,
];
export const kSiteCell = '477fd421dc';

export const checkerLine = (answer) => `AndroidPermissionChecker: ${kFineLocation} ${answer}`;
export const rationaleLine = (answer) => `PermissionsRationaleAndroidDialog: ${kFineLocation} ${answer}`;
