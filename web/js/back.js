// The phone's back key: the browser's back button, and Escape on a keyboard. History entries of
// our own catch the back button, and each press puts back the ones used, so the page is never
// left by it. Presses that come faster than the page can answer each one land on the spare
// entries above the page's own.

const kSpareEntries = 8;

const depth = (state) => state?.sitewalkBack ?? 0;

export function installBack(backKey) {
  const refill = () => {
    for (let entry = depth(history.state) + 1; entry <= kSpareEntries; entry += 1) {
      history.pushState({ sitewalkBack: entry }, '');
    }
  };
  refill();
  addEventListener('popstate', () => {
    refill();
    backKey();
  });
  addEventListener('keydown', (event) => {
    if (event.key === 'Escape') backKey();
  });
}
