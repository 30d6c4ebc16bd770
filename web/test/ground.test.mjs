// Where the AR view's ground is, from what a session tracks: the lowest surface that faces up,
// never a wall, a tilted hit or a plane standing upright.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { createGround, kReadEveryMs } from '../js/ground.js';

const kLevel = { x: 0, y: 0, z: 0, w: 1 };
const kWall = { x: Math.SQRT1_2, y: 0, z: 0, w: Math.SQRT1_2 }; // +y turned to face +z
const pose = (y, orientation = kLevel) => ({ transform: { position: { x: 0, y, z: 0 }, orientation } });

// A frame of planes [{orientation, y}] or of hit-test results [{y, orientation}].
function frameOf({ planes = [], hits = [] }) {
  return {
    detectedPlanes: new Set(planes.map(({ orientation, y }) => ({ orientation, planeSpace: pose(y) }))),
    getPose: (planeSpace) => planeSpace,
    getHitTestResults: () => hits.map(({ y, orientation }) => ({ getPose: () => pose(y, orientation) })),
  };
}

test('the ground is the lowest upward surface found so far, else the floor of the space or below the eyes', () => {
  const cases = [
    { what: 'planes: the lowest horizontal one', tracking: { planes: true }, floorKnown: true,
      frames: [{ planes: [{ orientation: 'horizontal', y: 0.7 }, { orientation: 'horizontal', y: -0.1 },
                          { orientation: 'vertical', y: -3 }] }], ground: -0.1 },
    { what: 'planes: kept when they are lost again', tracking: { planes: true }, floorKnown: true,
      frames: [{ planes: [{ orientation: 'horizontal', y: -0.2 }] }, { planes: [] }], ground: -0.2 },
    { what: 'hits: walls left out', tracking: { hitTest: {} }, floorKnown: true,
      frames: [{ hits: [{ y: -4, orientation: kWall }, { y: 0.3, orientation: kLevel }] }], ground: 0.3 },
    { what: 'nothing found, a floor space', tracking: { planes: true }, floorKnown: true,
      frames: [{}], ground: 0 },
    { what: 'nothing found, a space at the eyes', tracking: { planes: true }, floorKnown: false,
      frames: [{}], ground: 0.2 - 1.5 },
  ];
  for (const { what, tracking, floorKnown, frames, ground } of cases) {
    const found = createGround(floorKnown);
    frames.forEach((frame, i) => {
      found.update(frameOf(frame), null, { ...tracking, viewerHeight: 0.2, time: i * kReadEveryMs });
    });
    assert.equal(found.height(), ground, what);
  }
});

test('the surfaces are read again only once a while has passed, not every frame', () => {
  const found = createGround(true);
  const seen = (y, time) => {
    found.update(frameOf({ planes: [{ orientation: 'horizontal', y }] }), null,
                 { planes: true, viewerHeight: 1.5, time });
    return found.height();
  };
  assert.equal(seen(-0.1, 1000), -0.1, 'the first frame');
  assert.equal(seen(-0.4, 1000 + kReadEveryMs - 1), -0.1, 'too soon');
  assert.equal(seen(-0.4, 1000 + kReadEveryMs), -0.4, 'a while later');
});
