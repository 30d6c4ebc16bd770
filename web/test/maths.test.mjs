// The page's own maths, in node: between the XR space and the engine's, the compass heading, the
// motion sensors' orientation in the engine's axes, and the smoothing of the camera's ground
// position.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createAxes, rotate, yawOf } from '../js/axes.js';
import { cameraHeading } from '../js/compass.js';
import { angleBetween, cameraRotation, trueAlpha } from '../js/device_axes.js';
import { createGroundFilter, kDeadbandMetres } from '../js/ground_filter.js';

const kRadians = Math.PI / 180;

function assertNear(actual, expected, what, tolerance = 1e-6) {
  const off = actual.some((value, i) => Math.abs(value - expected[i]) > tolerance);
  assert.ok(!off, `${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

const kTurns = [0, 0.4, Math.PI / 2, -2.5];

test('session space: XR forward is engine +z, turned by the alignment, and back again', () => {
  for (const alignment of kTurns) {
    const axes = createAxes();
    axes.setAlignment(alignment);
    const { position, rotation } = axes.toSession({ x: 0, y: 1.5, z: -2 }, { x: 0, y: 0, z: 0, w: 1 });
    assertNear(position, [2 * Math.sin(alignment), 1.5, 2 * Math.cos(alignment)], `ahead at ${alignment}`);
    assert.ok(Math.abs(angleBetween(0, (yawOf(rotation) - alignment) / kRadians)) < 1e-6);

    const tilted = { x: 0.1, y: -0.3, z: 0.2, w: Math.sqrt(1 - 0.14) };
    const there = axes.toSession({ x: 3, y: 1, z: -4 }, tilted);
    const back = axes.toXr(there.position, there.rotation);
    assertNear(back.position, [3, 1, -4], `position round trip at ${alignment}`);
    assertNear(back.rotation, [tilted.x, tilted.y, tilted.z, tilted.w], `rotation round trip at ${alignment}`);
  }
});

test('the compass heading of the camera, clockwise from north', () => {
  const cases = [
    { what: 'upright, facing north', reading: [0, 90, 0], heading: 0 },
    { what: 'upright, facing east', reading: [270, 90, 0], heading: 90 },
    { what: 'upright, facing west', reading: [90, 90, 0], heading: -90 },
    { what: 'flat, top edge to the east', reading: [270, 0, 0], heading: 90 },
    { what: 'tilted back, facing south', reading: [180, 120, 0], heading: 180 },
  ];
  for (const { what, reading, heading } of cases) {
    assert.ok(Math.abs(angleBetween(heading, cameraHeading(...reading) / kRadians)) < 1e-6, what);
  }
});

test('the motion sensors turn the camera in engine axes (x east, y up, z north)', () => {
  const tilt = 10 * kRadians;
  const cases = [
    { what: 'upright, facing north', reading: [0, 90, 0], forward: [0, 0, 1], up: [0, 1, 0] },
    { what: 'upright, facing east', reading: [270, 90, 0], forward: [1, 0, 0], up: [0, 1, 0] },
    { what: 'upright, facing west', reading: [90, 90, 0], forward: [-1, 0, 0], up: [0, 1, 0] },
    { what: 'tilted 10 degrees down, facing north', reading: [0, 80, 0],
      forward: [0, -Math.sin(tilt), Math.cos(tilt)], up: [0, Math.cos(tilt), Math.sin(tilt)] },
    { what: 'flat on its back, top edge north', reading: [0, 0, 0], forward: [0, -1, 0], up: [0, 0, 1] },
    { what: 'landscape, facing north', reading: [90, 0, -90], angle: 90, forward: [0, 0, 1], up: [0, 1, 0] },
    { what: 'relative alpha 0, true north 270 degrees away', reading: [0, 90, 0], offset: 270,
      forward: [1, 0, 0], up: [0, 1, 0] },
  ];
  for (const { what, reading: [alpha, beta, gamma], angle = 0, offset = 0, forward, up } of cases) {
    const rotation = cameraRotation({ alpha, beta, gamma }, angle, offset);
    assertNear(rotate(rotation, [0, 0, 1]), forward, `${what}, forward`);
    assertNear(rotate(rotation, [0, 1, 0]), up, `${what}, up`);
  }
});

test('the camera faces the heading the compass maths gives, for any reading off the vertical', () => {
  for (let alpha = 0; alpha < 360; alpha += 37) {
    for (const beta of [-150, -60, 30, 75, 100, 160]) {
      for (const gamma of [-80, -20, 0, 45]) {
        const [east, , north] = rotate(cameraRotation({ alpha, beta, gamma }, 0), [0, 0, 1]);
        if (Math.hypot(east, north) < 0.3) continue;
        const heading = Math.atan2(east, north) / kRadians;
        assert.ok(Math.abs(angleBetween(heading, cameraHeading(alpha, beta, gamma) / kRadians)) < 1e-6,
                  `alpha ${alpha}, beta ${beta}, gamma ${gamma}`);
      }
    }
  }
});

test('the true alpha of a reading, and the difference of two angles', () => {
  const readings = [
    { what: "Safari's compass heading", event: { alpha: 12, webkitCompassHeading: 90 }, alpha: 270 },
    { what: 'Safari without a heading yet', event: { alpha: 12, webkitCompassHeading: -1 }, alpha: null },
    { what: 'an absolute reading', event: { alpha: 33, absolute: true }, alpha: 33 },
    { what: 'a relative reading', event: { alpha: 33, absolute: false }, alpha: null },
  ];
  for (const { what, event, alpha } of readings) assert.equal(trueAlpha(event), alpha, what);
  assert.deepEqual([angleBetween(350, 10), angleBetween(10, 350), angleBetween(0, 180),
                    angleBetween(90, 90 + 720)], [20, -20, 180, 0]);
});

test('the ground filter: still under a 5 m jitter, follows a walk, takes a jump at once', () => {
  let seed = 7;
  const random = () => (seed = (seed * 16807) % 2147483647) / 2147483647;
  const filter = createGroundFilter();
  let at = filter.step([0, 0], 1 / 60);
  let fix = [0, 0];
  let moved = 0;
  // A fix a second, anywhere within 5 m of where the visitor stands, for half a minute.
  for (let frame = 0; frame < 60 * 30; ++frame) {
    if (frame % 60 === 0) {
      const [angle, distance] = [2 * Math.PI * random(), 5 * Math.sqrt(random())];
      fix = [distance * Math.cos(angle), distance * Math.sin(angle)];
    }
    const next = filter.step(fix, 1 / 60);
    moved += Math.hypot(next[0] - at[0], next[1] - at[1]);
    at = next;
  }
  assert.ok(moved < 3, `the camera moved ${moved} m in all`);

  // 20 m east: followed without overshooting, to within the deadband after 10 s.
  const start = at[0];
  for (let frame = 0; frame < 60 * 10; ++frame) {
    const next = filter.step([20, 0], 1 / 60);
    assert.ok(next[0] >= at[0] && next[0] <= 20, `frame ${frame}: ${next[0]}`);
    at = next;
  }
  assert.ok(at[0] > start && 20 - at[0] <= kDeadbandMetres + 0.25, `after the walk at ${at[0]}`);

  assert.deepEqual(filter.step([500, -300], 1 / 60), [500, -300]);
  filter.reset();
  assert.deepEqual(filter.step([12, 3], 1 / 60), [12, 3]);
});
