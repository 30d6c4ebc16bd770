// How the benchmarks of the AR views report the script time of their frames.

export function reportFrames(what, times) {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (fraction) => sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
  const mean = sorted.reduce((sum, t) => sum + t, 0) / sorted.length;
  console.log(`${what} (${sorted.length} frames): mean ${mean.toFixed(3)} ms, ` +
              `median ${at(0.5).toFixed(3)} ms, 95th percentile ${at(0.95).toFixed(3)} ms`);
  return mean;
}
