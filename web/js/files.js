// Which optional files (a site's own models and sounds) the site folder holds. Asking the server
// for a file that is not there makes the browser print an error on the console, and most sites
// have none of them: so each folder lists what it holds in its index.json (written when the site
// is assembled), read once.

const listings = new Map();

function listing(folder) {
  if (!listings.has(folder)) {
    listings.set(folder, fetch(`${folder}/index.json`)
      .then((response) => (response.ok ? response.json() : []))
      .then((names) => new Set(names), () => new Set()));
  }
  return listings.get(folder);
}

// `path` is "folder/name" relative to the page.
export async function fileExists(path) {
  const slash = path.lastIndexOf('/');
  return (await listing(path.slice(0, slash))).has(path.slice(slash + 1));
}
