/** Images from the local asset cache, each URL requested once per page and cache state. */
import { localAssetUrl } from "../shell/nativeBridge";

const pending = new Map<string, Promise<HTMLImageElement | undefined>>();
const loaded = new Set<string>();

function requestImage(url: string): Promise<HTMLImageElement | undefined> {
  return new Promise((resolve) => {
    const image = new Image();
    image.crossOrigin = "anonymous";
    image.decoding = "async";
    image.onload = () => resolve(image.naturalWidth > 0 ? image : undefined);
    image.onerror = () => resolve(undefined);
    image.src = url;
  });
}

/** The cached image at a cache-relative path, or undefined when it is missing or empty; never rejects. */
export function loadCachedImage(path: string): Promise<HTMLImageElement | undefined> {
  const url = localAssetUrl(path);
  const known = pending.get(url);
  if (known) return known;
  const load = requestImage(url).then((image) => {
    if (image) loaded.add(url);
    return image;
  });
  pending.set(url, load);
  return load;
}

/**
 * The cache changed (a bake finished, the cache was cleared): files that were missing may exist
 * now, so failed loads (and loads still under way, which may fail) are asked for again.
 * Images that loaded stay.
 */
export function forgetFailedImageLoads(): void {
  for (const url of pending.keys()) if (!loaded.has(url)) pending.delete(url);
  cacheGeneration += 1;
}

let cacheGeneration = 0;

/** Counts cache-state changes, so that art drawn with placeholders can be redone after one. */
export function currentCacheGeneration(): number {
  return cacheGeneration;
}
