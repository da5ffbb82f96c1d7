/** An image from the local asset cache, requested whatever the cache state and hidden when it fails to load. */
import { useState } from "react";
import { localAssetUrl } from "../shell/nativeBridge";

export function AssetImage({ path, alt, className }: { path: string; alt: string; className?: string }) {
  const [failedPath, setFailedPath] = useState<string | undefined>(undefined);
  if (failedPath === path) return null;
  return (
    <img
      src={localAssetUrl(path)}
      alt={alt}
      className={className}
      style={{ imageRendering: "pixelated" }}
      onError={() => setFailedPath(path)}
    />
  );
}
