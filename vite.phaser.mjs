// How a front end is built with the 2D framework from its sources (web/overworld/phaser.cjs): the
// framework's build switches, and its source folder, which the package itself does not export.
import { dirname, join } from "node:path";
import { createRequire } from "node:module";

const sourceFolder = join(dirname(createRequire(import.meta.url).resolve("phaser/package.json")), "src");

export const phaserBuild = {
  define: {
    "typeof CANVAS_RENDERER": "true",
    "typeof WEBGL_RENDERER": "true",
    "typeof WEBGL_DEBUG": "false",
    "typeof FEATURE_SOUND": "false",
    "typeof PLUGIN_CAMERA3D": "false",
    "typeof PLUGIN_FBINSTANT": "false",
  },
  resolve: { alias: [{ find: /^phaser\/src\//, replacement: `${sourceFolder}/` }] },
};
