/**
 * The 2D framework as the overworld uses it, built from its sources: the game loop, scenes,
 * cameras, textures and the sprite, image, text, rectangle and circle objects, drawn by the WebGL
 * renderer or, without WebGL, the canvas one. Physics, tilemaps, tweens, timers, the file loader,
 * sound, the other game objects and the scene input plugin are left out (the overworld reads keys
 * itself, web/overworld/inputManager.ts; without the plugin the framework captures none). A
 * member added here must be added with what it needs. Each member is evaluated on first use, or
 * once the page is idle after its first screen, so neither the first screen nor entering the
 * world waits for it.
 */
"use strict";

/** The scene plugins and game objects that a scene finds by name; each registers itself when evaluated. */
function registerScenePlugins() {
  require("phaser/src/events/EventEmitter");
  require("phaser/src/cameras/2d/CameraManager");
  require("phaser/src/gameobjects/GameObjectCreator");
  require("phaser/src/gameobjects/GameObjectFactory");
  require("phaser/src/scene/ScenePlugin");
  require("phaser/src/gameobjects/DisplayList");
  require("phaser/src/gameobjects/UpdateList");
  require("phaser/src/gameobjects/image/ImageFactory");
  require("phaser/src/gameobjects/sprite/SpriteFactory");
  require("phaser/src/gameobjects/text/TextFactory");
  require("phaser/src/gameobjects/shape/rectangle/RectangleFactory");
  require("phaser/src/gameobjects/shape/arc/ArcFactory");
}

const game = () => {
  registerScenePlugins();
  return require("phaser/src/core/Game");
};
const scale = () => require("phaser/src/scale");
const scene = () => require("phaser/src/scene/Scene");
const scenes = () => require("phaser/src/scene");
const sprite = () => require("phaser/src/gameobjects/sprite/Sprite");

require("../protocol/afterFirstScreen").afterFirstScreen(() =>
  [game, scale, scene, scenes, sprite].forEach((member) => member()),
);

module.exports = {
  AUTO: require("phaser/src/const").AUTO,
  get Game() {
    return game();
  },
  get Scale() {
    return scale();
  },
  get Scene() {
    return scene();
  },
  get Scenes() {
    return scenes();
  },
  GameObjects: {
    get Sprite() {
      return sprite();
    },
  },
};
