// The camera for the sensor view: the back one where there is a choice, its picture in a
// full-screen video that fills the screen, and the field of view that picture shows.

const kCamera = { video: { facingMode: { ideal: 'environment' } }, audio: false };
// A phone's main camera sees about this wide along the long side of its picture, in degrees.
const kCameraLongSideFov = 60;

export const openCamera = () => (navigator.mediaDevices?.getUserMedia
  ? navigator.mediaDevices.getUserMedia(kCamera)
  : Promise.reject(new DOMException('no camera API', 'NotFoundError')));

// The layer behind the page's overlay that the view draws in: the video, and the scene's canvas
// over it.
export function createLayer() {
  const layer = document.createElement('div');
  layer.id = 'sensor-view';
  Object.assign(layer.style, { position: 'fixed', inset: '0', zIndex: '2147482999',
                               background: '#000000', overflow: 'hidden' });
  const video = document.createElement('video');
  video.muted = true;
  video.autoplay = true;
  video.playsInline = true;
  for (const flag of ['playsinline', 'muted', 'autoplay']) video.setAttribute(flag, '');
  Object.assign(video.style, { position: 'absolute', inset: '0', width: '100%', height: '100%',
                               objectFit: 'cover' });
  layer.append(video);
  return { layer, video };
}

// The picture fills the screen (object-fit: cover): the part shown decides the field of view.
export function verticalFov(video) {
  const { videoWidth: width, videoHeight: height } = video;
  if (!width || !height) return kCameraLongSideFov;
  const shownHeight = innerHeight / Math.max(innerWidth / width, innerHeight / height);
  const half = (kCameraLongSideFov * Math.PI) / 360;
  return (360 / Math.PI) * Math.atan((Math.tan(half) * shownHeight) / Math.max(width, height));
}
