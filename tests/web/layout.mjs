// Where a button of a scene file stands on the page: its rectangle in the 1280x720 reference layout
// (anchors, pivot, size and position through its parents, as the game lays it out), then the layout scaled
// evenly and centred on the canvas.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const W = 1280, H = 720;

function rectTransform(obj) {
  const r = (obj.components || []).find((c) => c.type === 'RectTransform') || {};
  return {
    anchorMin: r.anchorMin ?? [0.5, 0.5], anchorMax: r.anchorMax ?? [0.5, 0.5], pivot: r.pivot ?? [0.5, 0.5],
    sizeDelta: r.sizeDelta ?? [100, 100], anchoredPosition: r.anchoredPosition ?? [0, 0],
    present: (obj.components || []).some((c) => c.type === 'RectTransform'),
  };
}

/// The centre of `path` ("Canvas/MainPanel/PlayButton") of scenes/<scene>.json in layout pixels
/// (origin top-left).
export function layoutCentre(assets, scene, path) {
  const file = join(assets, 'scenes', scene + '.json');
  const data = JSON.parse(readFileSync(file, 'utf8'));
  let objects = data.objects;
  // A frame: the element's rectangle in canvas units, y up (origin bottom-left).
  let frame = { min: [0, 0], max: [W, H] };
  for (const name of path.split('/')) {
    const obj = (objects || []).find((o) => o.name === name);
    if (!obj) throw new Error(`${file}: no object ${path}`);
    const e = rectTransform(obj);
    if (e.present) {
      const span = [frame.max[0] - frame.min[0], frame.max[1] - frame.min[1]];
      const aMin = [0, 1].map((i) => frame.min[i] + e.anchorMin[i] * span[i]);
      const aMax = [0, 1].map((i) => frame.min[i] + e.anchorMax[i] * span[i]);
      const size = [0, 1].map((i) => aMax[i] - aMin[i] + e.sizeDelta[i]);
      const scale = obj.scale ?? [1, 1, 1];
      const pivotAt = [0, 1].map((i) => aMin[i] + (aMax[i] - aMin[i]) * e.pivot[i] + e.anchoredPosition[i]);
      frame = {
        min: [0, 1].map((i) => pivotAt[i] - e.pivot[i] * size[i] * scale[i]),
        max: [0, 1].map((i) => pivotAt[i] + (1 - e.pivot[i]) * size[i] * scale[i]),
      };
    }
    objects = obj.children;
  }
  const cx = (frame.min[0] + frame.max[0]) / 2, cy = (frame.min[1] + frame.max[1]) / 2;
  return { x: cx, y: H - cy, width: frame.max[0] - frame.min[0], height: frame.max[1] - frame.min[1] };
}

/// Layout pixels to page pixels on a canvas of `width` x `height` filling the page.
export function toPage(point, width, height) {
  const scale = Math.min(width / W, height / H);
  const offset = [(width - W * scale) / 2, (height - H * scale) / 2];
  return { x: offset[0] + point.x * scale, y: offset[1] + point.y * scale };
}
