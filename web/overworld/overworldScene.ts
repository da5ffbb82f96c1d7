/** The overworld on the 2D framework: the map, its NPCs, the players with labels, bubbles and followers. */
import Phaser from "phaser";
import type { WorldPlayer, WorldSnapshot } from "../net/worldSnapshot";
import type { Direction } from "../protocol/enums";
import type { MapBundle } from "../protocol/map";
import { isFollowerSpecies } from "../protocol/world";
import { currentCacheGeneration, loadCachedImage } from "./cachedImages";
import { contextTarget } from "./contextAction";
import type { HeldMovement } from "./inputManager";
import {
  blockedHintText,
  predictionAfterRejection,
  predictionAt,
  stepIntervalMs,
  takeHeldStep,
  type LocalPrediction,
  type ServerRejection,
} from "./localPrediction";

import { bubbleText, playerLabel } from "./playerLabels";
import { composeMapLayers, tileCenterX, tileFootY, tileSize, undrawableMapText } from "./mapCompositing";
import {
  captureItemSlug,
  followerSheetLayout,
  followerSheetPath,
  followerTextureKey,
  playerSheetSlug,
  selectFollowerFrame,
  selectTrainerFrame,
  trainerSheetLayout,
  trainerSheetPath,
  trainerTextureKey,
} from "./spriteFrames";

export const overworldSceneKey = "VelmoraOverworldPhaserScene";
export const cameraZoom = 2.5;
export const backgroundColor = "#090d16";
const speedFactor = 1.15;
const snapDistancePx = 64;
const labelOffsetPx = 34;
const bubbleOffsetPx = 46;
const bubbleLifeMs = 4500;
const followerFramePeriodMs = 150;
const fpsReportPeriodMs = 500;
/** Text is rasterised at the camera zoom, so labels stay sharp when magnified. */
const textResolution = 3;

const depths = { ground: 10, actor: 100, follower: 99, canopy: 2000, label: 2100, bubble: 2150 } as const;

export interface OverworldSceneCallbacks {
  /** every step taken, allowed or not: the server judges it again */
  onStepCommand?: (direction: Direction, running: boolean) => void;
  onBlockedHint?: (text: string) => void;
  onInteractHollinStarter?: () => void;
  onInteractNpc?: (npcLocalIndex: number) => void;
  onOpenPcPanel?: () => void;
  onFpsSample?: (fps: number) => void;
}

type ActorObject = Phaser.GameObjects.Sprite | Phaser.GameObjects.Shape;

interface FollowerNode {
  sprite: ActorObject;
  speciesId: number;
  isShiny: boolean;
  frameCount: number;
  visualPxX: number;
  visualPxY: number;
  targetTileX: number;
  targetTileY: number;
  facing: string;
}

export interface PlayerNode {
  characterId: string;
  sprite: ActorObject;
  nameText: Phaser.GameObjects.Text;
  bubbleText: Phaser.GameObjects.Text;
  bubbleExpiresAtMs: number;
  visualPxX: number;
  visualPxY: number;
  targetTileX: number;
  targetTileY: number;
  facing: string;
  isRunning: boolean;
  stepPhase: number;
  textureSlug: string;
  followerNode: FollowerNode | undefined;
}

const placeholderColors = {
  starterNpc: 0xf59e0b,
  npc: 0x94a3b8,
  localPlayer: 0x38bdf8,
  otherPlayer: 0xa78bfa,
  shinyFollower: 0xfbbf24,
  follower: 0x34d399,
} as const;

function isSprite(object: ActorObject): object is Phaser.GameObjects.Sprite {
  return object instanceof Phaser.GameObjects.Sprite;
}

/** Changes only what changed: a new depth re-sorts the display list, a new frame re-sizes the sprite. */
function showFrame(sprite: Phaser.GameObjects.Sprite, frame: { frameIndex: number; flipX: boolean }): void {
  if (Number(sprite.frame.name) !== frame.frameIndex) sprite.setFrame(frame.frameIndex);
  if (sprite.flipX !== frame.flipX) sprite.setFlipX(frame.flipX);
}

function placeAt(object: ActorObject, x: number, y: number, depth: number): void {
  object.setPosition(x, y);
  if (object.depth !== depth) object.setDepth(depth);
}

interface Motion {
  visualPxX: number;
  visualPxY: number;
  targetTileX: number;
  targetTileY: number;
}

/** Walks a visual position towards its target tile; far targets (teleports) are jumped to. */
function advance(motion: Motion, speedPx: number): boolean {
  const targetX = tileCenterX(motion.targetTileX);
  const targetY = tileFootY(motion.targetTileY);
  const dx = targetX - motion.visualPxX;
  const dy = targetY - motion.visualPxY;
  const distance = Math.hypot(dx, dy);
  if (distance <= speedPx || distance > snapDistancePx) {
    motion.visualPxX = targetX;
    motion.visualPxY = targetY;
  } else {
    motion.visualPxX += (dx / distance) * speedPx;
    motion.visualPxY += (dy / distance) * speedPx;
  }
  return distance > 0.5;
}

export class OverworldScene extends Phaser.Scene {
  currentMapKey = "";
  groundImage: Phaser.GameObjects.Image | undefined;
  canopyImage: Phaser.GameObjects.Image | undefined;
  npcObjects: ActorObject[] = [];
  readonly playerNodes = new Map<string, PlayerNode>();
  readonly loadedSheets = new Map<string, number>();
  latestSnapshot: WorldSnapshot | undefined;
  localPredictedTile: LocalPrediction | undefined;
  nextLocalInputAtMs = 0;
  keyState: HeldMovement = { up: false, down: false, left: false, right: false };
  virtualDirection: Direction | undefined;
  virtualRun = false;
  autoSprintEnabled = true;
  showSelfNameEnabled = true;
  fpsSampleAccumMs = 0;
  callbacks: OverworldSceneCallbacks = {};
  private running = false;
  /** Nodes whose display objects are being made, so that overlapping syncs make each once. */
  private readonly nodeCreations = new Map<string, Promise<PlayerNode | undefined>>();
  /** Map textures drawn with placeholder tiles, with the cache state they were drawn in. */
  private readonly placeholderMaps = new Map<string, number>();

  constructor() {
    super({ key: overworldSceneKey });
  }

  create(): void {
    this.running = true;
    this.events.once(Phaser.Scenes.Events.SHUTDOWN, () => (this.running = false));
    this.events.once(Phaser.Scenes.Events.DESTROY, () => (this.running = false));
    this.cameras.main.setZoom(cameraZoom);
    this.cameras.main.setBackgroundColor(backgroundColor);
    this.input.keyboard?.disableGlobalCapture();
    if (this.latestSnapshot) this.applySnapshot(this.latestSnapshot);
  }

  /** Draws a snapshot: a new map key rebuilds the map, players are synced either way. */
  applySnapshot(snapshot: WorldSnapshot): void {
    this.latestSnapshot = snapshot;
    if (!this.running) return;
    const mapKey = `${snapshot.mapId}:${snapshot.mapBundle.contentHash}`;
    if (mapKey !== this.currentMapKey) {
      this.currentMapKey = mapKey;
      this.localPredictedTile = undefined;
      void this.rebuildMap(snapshot.mapBundle, mapKey);
    }
    void this.syncPlayers(snapshot);
  }

  setKeyboardMovement(held: HeldMovement): void {
    this.keyState = { ...held };
  }

  setVirtualInput(direction: Direction | undefined, run: boolean): void {
    this.virtualDirection = direction;
    this.virtualRun = run;
  }

  setDisplayPreferences(prefs: { autoSprint: boolean; showSelfName: boolean }): void {
    this.autoSprintEnabled = prefs.autoSprint;
    this.showSelfNameEnabled = prefs.showSelfName;
    this.localNode()?.nameText.setVisible(prefs.showSelfName);
  }

  showNearbyChatBubble(characterId: string, text: string): void {
    if (!this.running) return;
    const shown = bubbleText(text);
    for (const node of this.playerNodes.values()) {
      if (node.characterId !== characterId) continue;
      node.bubbleText.setText(shown).setVisible(true);
      node.bubbleExpiresAtMs = Date.now() + bubbleLifeMs;
    }
  }

  /** The local player's node, when the latest snapshot has one. */
  localNode(): PlayerNode | undefined {
    return this.latestSnapshot ? this.playerNodes.get(this.latestSnapshot.sessionId) : undefined;
  }

  /** The texture key of a character sheet, registering it on first use; undefined when it is missing. */
  async ensureTrainerSheet(slug: string): Promise<string | undefined> {
    const key = trainerTextureKey(slug);
    if (this.textures.exists(key)) return key;
    const image = await loadCachedImage(trainerSheetPath(slug));
    if (!image || !this.running) return undefined;
    if (!this.textures.exists(key)) {
      this.textures.addSpriteSheet(key, image, trainerSheetLayout(slug, image.width, image.height));
    }
    return key;
  }

  /** The texture key and frame count of a follower sheet, or undefined for species without one. */
  async ensureFollowerSheet(speciesId: number, shiny: boolean): Promise<{ key: string; frameCount: number } | undefined> {
    if (!isFollowerSpecies(speciesId)) return undefined;
    const key = followerTextureKey(speciesId, shiny);
    const known = this.loadedSheets.get(key);
    if (known !== undefined && this.textures.exists(key)) return { key, frameCount: known };
    const image = await loadCachedImage(followerSheetPath(speciesId, shiny));
    if (!image || !this.running) return undefined;
    const layout = followerSheetLayout(image.width, image.height);
    if (!this.textures.exists(key)) this.textures.addSpriteSheet(key, image, layout);
    this.loadedSheets.set(key, layout.frameCount);
    return { key, frameCount: layout.frameCount };
  }

  private clearActors(): void {
    for (const npc of this.npcObjects) npc.destroy();
    this.npcObjects = [];
    for (const node of this.playerNodes.values()) this.destroyNode(node);
    this.playerNodes.clear();
  }

  private destroyNode(node: PlayerNode): void {
    node.sprite.destroy();
    node.nameText.destroy();
    node.bubbleText.destroy();
    node.followerNode?.sprite.destroy();
  }

  private stale(mapKey: string): boolean {
    return !this.running || this.currentMapKey !== mapKey;
  }

  /** Reuses a map's textures unless they were drawn with placeholders before the cache changed. */
  private reusableMapTextures(groundKey: string, canopyKey: string): boolean {
    const placeholderIn = this.placeholderMaps.get(groundKey);
    if (placeholderIn !== undefined && placeholderIn !== currentCacheGeneration()) {
      this.textures.remove(groundKey);
      this.textures.remove(canopyKey);
      this.placeholderMaps.delete(groundKey);
    }
    return this.textures.exists(groundKey) && this.textures.exists(canopyKey);
  }

  private async rebuildMap(bundle: MapBundle, mapKey: string): Promise<void> {
    this.clearActors();
    const groundKey = `map-ground:${mapKey}`;
    const canopyKey = `map-canopy:${mapKey}`;
    this.groundImage?.destroy();
    this.canopyImage?.destroy();
    this.groundImage = this.canopyImage = undefined;
    // the canvas says why the map stays empty; players are still drawn and the session goes on
    if (undrawableMapText(bundle) !== undefined) return;
    if (!this.reusableMapTextures(groundKey, canopyKey)) {
      const layers = await composeMapLayers(bundle);
      if (this.stale(mapKey)) return;
      if (!this.textures.exists(groundKey)) this.textures.addCanvas(groundKey, layers.groundCanvas);
      if (!this.textures.exists(canopyKey)) this.textures.addCanvas(canopyKey, layers.canopyCanvas);
      if (!layers.fromAtlas) this.placeholderMaps.set(groundKey, currentCacheGeneration());
    }
    this.groundImage = this.add.image(0, 0, groundKey).setOrigin(0, 0).setDepth(depths.ground);
    this.canopyImage = this.add.image(0, 0, canopyKey).setOrigin(0, 0).setDepth(depths.canopy);
    for (const npc of bundle.npcs) {
      const x = tileCenterX(npc.x);
      const foot = tileFootY(npc.y);
      const key = await this.ensureTrainerSheet(npc.graphicsSlug);
      if (this.stale(mapKey)) return;
      const object: ActorObject = key
        ? this.npcSprite(x, foot, key, npc.graphicsSlug, npc.facing)
        : this.add.rectangle(x, foot - 8, 12, 16, npc.isInteractableStarterHollin ? placeholderColors.starterNpc : placeholderColors.npc);
      this.npcObjects.push(object.setDepth(depths.actor + foot));
    }
  }

  private npcSprite(x: number, foot: number, key: string, slug: string, facing: Direction): Phaser.GameObjects.Sprite {
    const frame = slug === captureItemSlug ? { frameIndex: 0, flipX: false } : selectTrainerFrame(facing, false, 0);
    return this.add.sprite(x, foot, key, frame.frameIndex).setOrigin(0.5, 1).setFlipX(frame.flipX);
  }

  private async syncPlayers(snapshot: WorldSnapshot): Promise<void> {
    for (const player of snapshot.players) {
      const local = player.sessionId === snapshot.sessionId;
      if (local && this.localPredictedTile?.mapId !== snapshot.mapId) {
        this.localPredictedTile = predictionAt(snapshot.mapId, player);
      }
      const node = await this.syncPlayer(player, local);
      if (!this.running) return;
      if (node) await this.syncFollower(player.sessionId, node, player, local);
      if (!this.running) return;
    }
    const present = new Set(snapshot.players.map((p) => p.sessionId));
    for (const [sessionId, node] of this.playerNodes) {
      if (present.has(sessionId)) continue;
      this.destroyNode(node);
      this.playerNodes.delete(sessionId);
    }
  }

  private displayTile(player: WorldPlayer, local: boolean): { x: number; y: number; facing: string } {
    const predicted = local ? this.localPredictedTile : undefined;
    return predicted ?? player;
  }

  private async syncPlayer(player: WorldPlayer, local: boolean): Promise<PlayerNode | undefined> {
    const creating = this.nodeCreations.get(player.sessionId);
    if (creating) await creating;
    const label = playerLabel(player, local);
    const node = this.playerNodes.get(player.sessionId);
    if (!node) {
      const creation = this.createPlayerNode(player, local, label);
      this.nodeCreations.set(player.sessionId, creation);
      const created = await creation;
      this.nodeCreations.delete(player.sessionId);
      return created;
    }
    if (node.nameText.text !== label.text) node.nameText.setText(label.text).setColor(label.color);
    if (local) {
      node.nameText.setVisible(this.showSelfNameEnabled);
      return node;
    }
    if (player.x !== node.targetTileX || player.y !== node.targetTileY) node.stepPhase += 1;
    node.targetTileX = player.x;
    node.targetTileY = player.y;
    node.facing = player.facing;
    node.isRunning = player.isRunning;
    return node;
  }

  private async createPlayerNode(
    player: WorldPlayer,
    local: boolean,
    label: { text: string; color: string },
  ): Promise<PlayerNode | undefined> {
    const slug = playerSheetSlug(player.avatarPreset);
    const key = await this.ensureTrainerSheet(slug);
    if (!this.running) return undefined;
    const tile = this.displayTile(player, local);
    const x = tileCenterX(tile.x);
    const foot = tileFootY(tile.y);
    const sprite: ActorObject = key
      ? this.add.sprite(x, foot, key, 0).setOrigin(0.5, 1)
      : this.add.rectangle(x, foot - 8, 13, 18, local ? placeholderColors.localPlayer : placeholderColors.otherPlayer);
    sprite.setDepth(depths.actor + foot);
    const nameText = this.add
      .text(x, foot - labelOffsetPx, label.text, {
        fontFamily: "monospace",
        fontSize: "8px",
        color: label.color,
        backgroundColor: "rgba(2,6,23,0.65)",
        padding: { x: 2, y: 1 },
        resolution: textResolution,
      })
      .setOrigin(0.5, 1)
      .setDepth(depths.label)
      .setVisible(!local || this.showSelfNameEnabled);
    const bubble = this.add
      .text(x, foot - bubbleOffsetPx, "", {
        fontFamily: "sans-serif",
        fontSize: "8px",
        color: "#0f172a",
        backgroundColor: "rgba(248,250,252,0.94)",
        padding: { x: 3, y: 2 },
        resolution: textResolution,
      })
      .setOrigin(0.5, 1)
      .setDepth(depths.bubble)
      .setVisible(false);
    const node: PlayerNode = {
      characterId: player.characterId,
      sprite,
      nameText,
      bubbleText: bubble,
      bubbleExpiresAtMs: 0,
      visualPxX: x,
      visualPxY: foot,
      targetTileX: tile.x,
      targetTileY: tile.y,
      facing: tile.facing,
      isRunning: player.isRunning,
      stepPhase: player.stepSeq,
      textureSlug: slug,
      followerNode: undefined,
    };
    this.playerNodes.set(player.sessionId, node);
    return node;
  }

  private async syncFollower(sessionId: string, node: PlayerNode, player: WorldPlayer, local: boolean): Promise<void> {
    if (!player.followerVisible || !isFollowerSpecies(player.leadSpeciesId)) {
      this.replaceFollower(node, undefined);
      return;
    }
    const predicted = local ? this.localPredictedTile : undefined;
    const tile = predicted
      ? { x: predicted.followerX, y: predicted.followerY, facing: predicted.followerFacing }
      : { x: player.followerX, y: player.followerY, facing: player.followerFacing };
    const current = node.followerNode;
    if (current && current.speciesId === player.leadSpeciesId && current.isShiny === player.leadIsShiny) {
      if (!local) {
        current.targetTileX = tile.x;
        current.targetTileY = tile.y;
        current.facing = tile.facing;
      }
      return;
    }
    this.replaceFollower(node, undefined);
    const sheet = await this.ensureFollowerSheet(player.leadSpeciesId, player.leadIsShiny);
    // the node may have gone meanwhile (a map rebuild, the player left)
    if (!this.running || this.playerNodes.get(sessionId) !== node) return;
    const x = tileCenterX(tile.x);
    const foot = tileFootY(tile.y);
    const sprite: ActorObject = sheet
      ? this.add.sprite(x, foot + 2, sheet.key, 0).setOrigin(0.5, 1)
      : this.add.circle(x, foot - 6, 6, player.leadIsShiny ? placeholderColors.shinyFollower : placeholderColors.follower);
    sprite.setDepth(depths.follower + foot);
    this.replaceFollower(node, {
      sprite,
      speciesId: player.leadSpeciesId,
      isShiny: player.leadIsShiny,
      frameCount: sheet?.frameCount ?? 1,
      visualPxX: x,
      visualPxY: foot,
      targetTileX: tile.x,
      targetTileY: tile.y,
      facing: tile.facing,
    });
  }

  /** Another sync may have made a follower while this one waited for its sheet: one survives. */
  private replaceFollower(node: PlayerNode, follower: FollowerNode | undefined): void {
    node.followerNode?.sprite.destroy();
    node.followerNode = follower;
  }

  /** Takes the step that held input asks for; the local node walks to the predicted tile. */
  processHeldInput(t: number): void {
    const step = takeHeldStep(t, this.nextLocalInputAtMs, this.latestSnapshot, this.localPredictedTile, {
      keys: this.keyState,
      virtualDirection: this.virtualDirection,
      virtualRun: this.virtualRun,
      autoSprint: this.autoSprintEnabled,
    });
    if (!step) return;
    this.nextLocalInputAtMs = step.nextInputAtMs;
    this.localPredictedTile = step.prediction;
    const node = this.localNode();
    if (node) {
      node.facing = step.direction;
      node.isRunning = step.running;
    }
    this.callbacks.onStepCommand?.(step.direction, step.running);
    if (step.hint !== undefined) this.callbacks.onBlockedHint?.(step.hint);
    if (!step.walk || !node) return;
    node.targetTileX = step.walk.x;
    node.targetTileY = step.walk.y;
    node.stepPhase += 1;
    const follower = node.followerNode;
    if (follower && step.walk.follower.visible) {
      follower.targetTileX = step.walk.follower.x;
      follower.targetTileY = step.walk.follower.y;
      follower.facing = step.walk.follower.facing;
    }
  }

  /** The server refused a step: the player walks (or, when far, jumps) back to the server's tile. */
  applyServerRejection(rejection: ServerRejection): void {
    if (this.localPredictedTile) {
      const { x, y } = (this.localPredictedTile = predictionAfterRejection(this.localPredictedTile, rejection));
      const node = this.localNode();
      if (node) {
        node.targetTileX = x;
        node.targetTileY = y;
      }
    }
    if (rejection.messageKey !== undefined) this.callbacks.onBlockedHint?.(blockedHintText(rejection.messageKey));
  }

  /** The A key: the starter lab's picker, else the nearest NPC, else a centre's PC. */
  triggerContextAction(): void {
    const snapshot = this.latestSnapshot;
    const player = snapshot?.localPlayer;
    if (!snapshot || !player || player.battleMode !== "none") return;
    const at = this.localPredictedTile ?? player;
    const target = contextTarget(snapshot.mapId, snapshot.mapBundle, at.x, at.y);
    if (target?.kind === "starter") this.callbacks.onInteractHollinStarter?.();
    else if (target?.kind === "npc") this.callbacks.onInteractNpc?.(target.npcLocalIndex);
    else if (target?.kind === "pc") this.callbacks.onOpenPcPanel?.();
  }

  update(time: number, delta: number): void {
    this.processHeldInput(time);
    const now = Date.now();
    const local = this.localNode();
    for (const node of this.playerNodes.values()) {
      const speed = (tileSize / stepIntervalMs(node.isRunning)) * delta * speedFactor;
      this.drawNode(node, advance(node, speed), now);
      if (node.followerNode) this.drawFollower(node.followerNode, advance(node.followerNode, speed), time);
    }
    if (local) {
      local.nameText.setVisible(this.showSelfNameEnabled);
      this.cameras.main.centerOn(Math.round(local.visualPxX), Math.round(local.visualPxY - 8));
    }
    this.fpsSampleAccumMs += delta;
    if (this.fpsSampleAccumMs >= fpsReportPeriodMs) {
      this.fpsSampleAccumMs = 0;
      this.callbacks.onFpsSample?.(Math.round(this.game.loop.actualFps));
    }
  }

  private drawNode(node: PlayerNode, moving: boolean, now: number): void {
    const { sprite, visualPxX: x, visualPxY: y } = node;
    if (isSprite(sprite)) {
      placeAt(sprite, x, y, depths.actor + y);
      showFrame(sprite, selectTrainerFrame(node.facing, moving, node.stepPhase));
    } else {
      placeAt(sprite, x, y - 8, depths.actor + y);
    }
    node.nameText.setPosition(x, y - labelOffsetPx);
    node.bubbleText.setPosition(x, y - bubbleOffsetPx);
    if (node.bubbleExpiresAtMs > 0 && now >= node.bubbleExpiresAtMs) {
      node.bubbleText.setVisible(false);
      node.bubbleExpiresAtMs = 0;
    }
  }

  private drawFollower(follower: FollowerNode, moving: boolean, time: number): void {
    const { sprite, visualPxX: x, visualPxY: y } = follower;
    if (isSprite(sprite)) {
      placeAt(sprite, x, y + 2, depths.follower + y);
      const phase = moving ? Math.floor(time / followerFramePeriodMs) : 0;
      showFrame(sprite, selectFollowerFrame(follower.facing, follower.frameCount, phase));
    } else {
      placeAt(sprite, x, y - 6, depths.follower + y);
    }
  }
}
