// The preview's options from its address, with the names and defaults of `sitewalk tour`:
// route=park|town|sites (sites: the walk made from the page's site file; null when not given,
// for the page to choose: the site file's walk when it has one, else park), controller, noise (metres), seed, tau (seconds), hold (seconds), speed
// (1, 4, 16 or max) and play (start at once).

const kRoutes = ['park', 'town', 'sites'];
export const kSpeeds = ['1', '4', '16', 'max'];

// The numbers and where the preview's module keeps the command's limit of each.
const kNumbers = [
  { name: 'noise', limit: 'maxNoiseMeters' },
  { name: 'tau', limit: 'maxNoiseTauSeconds' },
  { name: 'hold', limit: 'maxZoneHoldSeconds' },
];
const kMaxSeed = 2 ** 53;

function choice(params, name, choices, fallback) {
  const given = params.get(name);
  if (given === null) return fallback;
  if (!choices.includes(given)) throw new Error(`${name}: "${given}" is not one of ${choices.join('|')}`);
  return given;
}

// Throws an Error with one line for a value the command would refuse; `limits` is the module,
// which also names the controllers: `controller` is the core's ({name, atCoordinates}).
export function previewOptions(params, limits) {
  const { controllers } = limits.facts();
  const names = controllers.map(({ name }) => name);
  const options = {
    route: choice(params, 'route', kRoutes, null),
    controller: controllers[names.indexOf(choice(params, 'controller', names, names[0]))],
    speed: choice(params, 'speed', kSpeeds, '1'),
    play: params.has('play'),
  };
  for (const { name, limit } of kNumbers) {
    const max = limits[limit];
    const given = params.get(name);
    const value = given === null ? 0 : Number(given);
    if (given !== null && (given.trim() === '' || !Number.isFinite(value) || value < 0 || value > max)) {
      throw new Error(`${name}: "${given}" is not a number from 0 to ${max}`);
    }
    options[name] = value;
  }
  const seed = params.get('seed');
  options.seed = seed === null ? 1 : Number(seed);
  if (seed !== null && !(/^\d+$/.test(seed) && options.seed <= kMaxSeed)) {
    throw new Error(`seed: "${seed}" is not a whole number from 0 to ${kMaxSeed}`);
  }
  return options;
}
