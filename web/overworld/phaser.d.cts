// The framework build in phaser.cjs has the package's types; it holds only the members it lists.
import Phaser = require("phaser");
export = Phaser;
