// Runs in the page of the real program, in rounds (body of an async function; see the probe's
// VARNOK_PROBE_STEPS). Arguments: "carry", at first the stand-in's URLs and then the road so far;
// "snapshot", the PNG of the window when the last round asked for one; "loads", the cached files
// the page has loaded. Each step either ends the round with actions for the probe (keys pressed
// through the X server, a snapshot, a reload) or goes on to the next step. Buttons are clicked as
// DOM clicks; text, Enter, Escape, the arrow keys and F11 are real key presses.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const until = async (check, ms, what) => {
  for (const end = performance.now() + ms; performance.now() < end; await sleep(20)) {
    const value = await check();
    if (value) return value;
  }
  throw new Error(`timeout: ${typeof what === "function" ? what() : what}`);
};
const buttons = (within = document) => [...within.querySelectorAll("button")];
const button = (text, within) => buttons(within).find((b) => b.textContent.trim() === text);
const labelled = (role, name) => document.querySelector(`${role}[aria-label="${name}"]`);
const slotCard = (i) => document.querySelector(`section[aria-label="Slot ${i}"]`);
const bodyText = () => document.body.innerText;
const alertText = () => document.querySelector('[role="alert"]')?.textContent ?? null;

const first = JSON.parse(carry);
const road = first.road ?? { standIn: first, step: 0, done: [], marks: [], snapshots: [], seen: {} };
const control = async (command, args = {}) => {
  const response = await fetch(`${road.standIn.controlUrl}${command}`, { method: "POST", body: JSON.stringify(args) });
  if (!response.ok) throw new Error(`control ${command}: ${response.status} ${await response.text()}`);
  return response.json();
};
/** Keys that type ASCII letters, digits and blanks (keysyms: the characters themselves, "space"). */
const typed = (text) => [...text].map((c) => [c === " " ? "space" : c, 25]);
const focusField = (selector) => {
  const field = document.querySelector(selector);
  if (!field) throw new Error(`no field ${selector}`);
  field.focus();
  return field;
};
/** Ends a stage: its wall time runs from the end of the one before. */
const stageDone = (name) => {
  road.done.push(name);
  road.marks.push(Date.now());
};
const snapshotOf = (name) => {
  if (!road.snapshots.includes(name)) road.snapshots.push(name);
  return { snapshot: `whole-road-${name}` };
};

const account = { username: "keshroad", password: "hunter2222" };
const characterName = "kesh7";
const settingsKey = "game-varnok:settings:v1";
const header = (text) => button(text, document.querySelector("main > header") ?? document);
const settingsDialog = () => document.querySelector('[role="dialog"][aria-labelledby="settings-modal-title"]');
const settingsTab = (label) => button(label, settingsDialog().querySelector('nav[aria-label="设置分类页签"]'));
const highContrast = () => document.querySelector("main").className.includes("client-theme-high-contrast");
const radio = (label) => [...settingsDialog().querySelectorAll('[role="radio"]')].find((r) => r.textContent === label);

/** The local player's tile as the world view's toolbar shows it: the server's state. */
const toolbarTile = () => {
  const match = /\((\d+), (\d+)\)$/.exec(document.querySelector("main span.font-semibold")?.textContent ?? "");
  return match ? [Number(match[1]), Number(match[2])] : null;
};
const worldCanvas = () => document.querySelector("main canvas");
const imageOf = (src) => new Promise((resolve, reject) => {
  const image = new Image();
  image.crossOrigin = "anonymous";
  image.onload = () => resolve(image);
  image.onerror = () => reject(new Error(`cannot load ${src.slice(0, 80)}`));
  image.src = src;
});
/** The RGBA bytes of a part of an image. */
const imageData = (image, [x, y, w, h]) => {
  const canvas = document.createElement("canvas");
  canvas.width = w;
  canvas.height = h;
  const context = canvas.getContext("2d");
  context.drawImage(image, x, y, w, h, 0, 0, w, h);
  return context.getImageData(0, 0, w, h).data;
};
/** RGB of each opaque pixel of a part of an image, 5 bits a channel (the renderer may round). */
const colours = (image, part) => {
  const data = imageData(image, part);
  const out = [];
  for (let i = 0; i < data.length; i += 4) {
    if (data[i + 3] === 255) out.push(((data[i] >> 3) << 10) | ((data[i + 1] >> 3) << 5) | (data[i + 2] >> 3));
  }
  return out;
};
/** How much of the canvas, as the window's snapshot shows it, has the colours of the baked ground atlas. */
const tilesDrawn = async () => {
  const atlasUrl = JSON.parse(loads).find(([uri, status]) => uri.endsWith("_bottom.webp") && status === 200)?.[0];
  if (!atlasUrl) return { drawn: false, atlas: null };
  const atlas = await imageOf(atlasUrl);
  const atlasColours = new Set(colours(atlas, [0, 0, atlas.naturalWidth, atlas.naturalHeight]));
  const box = worldCanvas().getBoundingClientRect();
  const part = [Math.max(0, box.left), Math.max(0, box.top), Math.min(box.right, innerWidth), Math.min(box.bottom, innerHeight)]
    .map(Math.round);
  const shown = colours(await imageOf(`data:image/png;base64,${snapshot}`), [part[0], part[1], part[2] - part[0], part[3] - part[1]]);
  const matching = shown.filter((c) => atlasColours.has(c));
  const share = shown.length === 0 ? 0 : matching.length / shown.length;
  const distinct = new Set(matching).size;
  return { drawn: share > 0.5 && distinct >= 8, share: Math.round(share * 1000) / 1000, distinct,
    atlas: atlasUrl.split("/").pop(), canvas: part };
};
/** Every pixel's exact RGB in a part of an image, as "r,g,b". */
const pixelsOf = (image, part) => {
  const data = imageData(image, part);
  const out = [];
  for (let i = 0; i < data.length; i += 4) out.push(`${data[i]},${data[i + 1]},${data[i + 2]}`);
  return out;
};
/**
 * One cell of the first map whose metatile the sample set draws as a flat colour with a one-pixel
 * edge: a roof cell of the house at (4, 4), three columns right of and two rows above the start
 * tile. The camera centres the player's tile, magnified by the scene's zoom.
 */
const knownCell = { x: 8, y: 5, metatileId: 40, start: [5, 7] };
const cameraZoom = 2.5;
const knownCellShown = async () => {
  const atlasUrl = JSON.parse(loads).find(([uri, status]) => uri.endsWith("_bottom.webp") && status === 200)?.[0];
  const atlas = await imageOf(atlasUrl);
  const id = knownCell.metatileId;
  const [expected] = pixelsOf(atlas, [(id % 16) * 16 + 8, Math.floor(id / 16) * 16 + 8, 1, 1]);
  const canvas = worldCanvas();
  const box = canvas.getBoundingClientRect();
  const cell = 16 * cameraZoom * (box.width / canvas.width);
  const centre = [box.left + box.width / 2 + (knownCell.x - knownCell.start[0]) * cell,
    box.top + box.height / 2 + (knownCell.y - knownCell.start[1]) * cell];
  // The cell inside its edge: 60 per cent of its side around its centre.
  const side = Math.floor(cell * 0.6);
  const part = [Math.round(centre[0] - side / 2), Math.round(centre[1] - side / 2), side, side];
  const shown = pixelsOf(await imageOf(`data:image/png;base64,${snapshot}`), part);
  const others = [...new Set(shown.filter((c) => c !== expected))];
  return { exact: shown.length > 0 && others.length === 0, expected, others: others.slice(0, 5), part };
};
const battleDialog = () => document.querySelector('[role="dialog"][aria-label="战斗"]');
const chatPanel = () => document.querySelector('[aria-label="聊天"]');
const chatComposer = () => chatPanel()?.querySelector('input[maxlength="180"]');
const chatLines = () => [...(chatPanel()?.querySelectorAll('ol[aria-label="聊天消息"] li') ?? [])].map((li) => li.textContent);
const chatText = "hello velmora";
const chatReply = {
  id: "msg-road-1", channel: "global", senderCharacterId: "road-friend", senderName: "lina", senderRole: "player",
  mapId: "MAP_CORVIN_TOWN", channelId: 1, content: "welcome back",
};

/** Enters the world with a character card: the stand-in seats the session, the world view shows its tile. */
const entersWorld = async (card) => {
  const entries = async () => (await control("requests")).filter((r) => r.method === "POST" && r.url === "/api/v1/world/enter");
  const before = (await entries()).length;
  button("进入velmora大世界", card).click();
  const session = await until(async () => (await control("sessions")).find((s) => s.roomName === "world"), 15000,
    "a world session at the stand-in");
  await until(toolbarTile, 15000, "the world view's toolbar");
  const sent = await entries();
  if (sent.length !== before + 1) throw new Error(`${sent.length - before} world entries sent`);
  return { roomName: session.roomName, characterId: JSON.parse(sent.at(-1).bodyText).characterId };
};
const characterCard = () => until(() => document.querySelector('article[aria-label^="Slot 1 · "]'), 10000, "the character card");

/** A round that types into a field with real keys. */
const typeInto = (selector, text) => async () => {
  focusField(selector);
  return { keys: typed(text) };
};
/** Checks that the typed account reached both fields. */
const typedAccount = () => {
  const values = [document.querySelector("#auth-username").value, document.querySelector("#auth-password").value];
  if (values[0] !== account.username || values[1] !== account.password) throw new Error(`typed ${values}`);
  return values;
};
const opensSettings = async () => {
  header("设置").click();
  await until(settingsDialog, 5000, "the settings dialog");
  settingsTab("界面").click();
  await until(() => radio("高对比度清晰"), 5000, "the interface tab");
};

// Each step returns the probe's actions for the end of its round, or nothing to go on at once.
const steps = [
  // Before the online route's first call the page must know the stand-in: the stored override,
  // read when the page starts.
  async () => {
    localStorage.setItem("game-varnok:server-endpoint-override:v1",
      JSON.stringify({ httpBaseUrl: road.standIn.httpBaseUrl, wsBaseUrl: road.standIn.wsBaseUrl }));
    return { reload: true };
  },
  async () => {
    road.marks = [Date.now()];
    await until(() => buttons().filter((b) => b.textContent === "选择本地 ROM").length === 5, 15000, "the wizard");
    road.seen.wizardOnEmptyCache = true;
    for (let i = 1; i <= 5; i++) {
      slotCard(i).querySelector("button").click();
      await until(() => slotCard(i).querySelector("button").textContent === "重新选择 ROM", 20000,
        () => `slot ${i} verified: ${slotCard(i).innerText}`);
    }
    stageDone("wizard");
    button("开始一次性流式烘焙 (Extract-on-Import)").click();
    await until(() => labelled("section", "velmora大世界联机") || alertText(), 60000, "the end of the bake");
    if (alertText()) throw new Error(`the bake failed: ${alertText()}`);
    stageDone("bake");
    await until(() => labelled("section", "账号登录与注册"), 10000, "the login card");
    button("注册新账号").click();
  },
  typeInto("#auth-username", account.username),
  typeInto("#auth-password", account.password),
  async () => {
    road.seen.typedAccount = typedAccount();
    button("注册并签发 JWT").click();
    await until(() => bodyText().includes("已登录账号："), 10000, () => `the lobby: ${alertText()}`);
    stageDone("login");
    await until(() => document.querySelector("#new-char-name"), 10000, "the character form");
    return { ...(await typeInto("#new-char-name", characterName)()), ...snapshotOf("lobby") };
  },
  async () => {
    road.seen.typedCharacter = document.querySelector("#new-char-name").value;
    button("创建角色").click();
    // The stand-in keeps its fixed list: the creation is seen in its log, the lobby then shows its
    // own character again, and that one enters the world.
    const created = await until(async () => (await control("requests")).find((r) => r.method === "POST" && r.url === "/api/v1/characters"),
      10000, () => `the creation at the stand-in: ${alertText()}`);
    road.seen.createdName = JSON.parse(created.bodyText).name;
    await until(() => document.querySelector("#new-char-name")?.value === "", 10000, "the form emptied after creation");
    const card = await characterCard();
    stageDone("character");
    road.seen.worldEntry = await entersWorld(card);
    road.seen.startTile = toolbarTile();
    stageDone("world entry");
    await until(worldCanvas, 10000, "the overworld canvas");
    return snapshotOf("world");
  },
  // The first frame: the canvas part of the window's snapshot is drawn from the baked tileset.
  async () => {
    const tries = (road.seen.tiles?.tries ?? 0) + 1;
    road.seen.tiles = { ...(await tilesDrawn()), tries };
    if (!road.seen.tiles.drawn && tries < 40) {
      road.step -= 1;  // not yet: look again
      return snapshotOf("world");
    }
    if (!road.seen.tiles.drawn) throw new Error(`the canvas shows no baked tiles: ${JSON.stringify(road.seen.tiles)}`);
    if (String(road.seen.startTile) !== String(knownCell.start)) throw new Error(`the start tile was ${road.seen.startTile}`);
    road.seen.knownCell = await knownCellShown();
    if (!road.seen.knownCell.exact && tries < 40) {
      road.step -= 1;
      return snapshotOf("world");
    }
    if (!road.seen.knownCell.exact) throw new Error(`the known cell shows other colours: ${JSON.stringify(road.seen.knownCell)}`);
    stageDone("first frame");
  },
  // A step down: the page predicts it, the server judges it and its state moves the player.
  async () => ({ keys: [["Down", 120]] }),
  async () => {
    const [x, y] = road.seen.startTile;
    road.seen.tileAfterStep = await until(() => toolbarTile()?.[1] === y + 1 && toolbarTile(), 5000,
      () => `the server's tile after the step: ${toolbarTile()}`);
    road.seen.moves = (await control("messages")).filter((m) => m.type === "move").map((m) => m.message);
    if (road.seen.tileAfterStep[0] !== x) throw new Error(`the step went to ${road.seen.tileAfterStep}`);
    stageDone("walk");
    return snapshotOf("walked");
  },
  async () => {
    const composer = chatComposer();
    if (!composer) throw new Error("no chat composer");
    composer.focus();
    return { keys: typed(chatText) };
  },
  async () => ({ keys: [["Return", 30]] }),
  async () => {
    const sent = await until(async () => (await control("messages")).find((m) => m.type === "chat_send"), 5000,
      "the chat message at the stand-in");
    road.seen.chatSent = sent.message;
    road.seen.composerAfterSend = chatComposer().value;
    await control("push", { type: "chat_message", message: { ...chatReply, sentAtEpochMs: Date.now() } });
    road.seen.chatShown = await until(() => chatLines().find((line) => line.includes(chatReply.content)), 5000,
      () => `the pushed message in the chat: ${chatLines()}`);
    stageDone("chat");
    return snapshotOf("chat");
  },
  // A wild battle the stand-in starts: one move chosen, then the server ends it with its settlement.
  async () => {
    await control("start-battle");
    const move = await until(() => buttons(battleDialog() ?? undefined).find((b) => /PP \d+\/\d+/.test(b.textContent) && !b.disabled),
      10000, "a move to choose in the battle overlay");
    road.seen.battleMove = move.textContent;
    return snapshotOf("battle");
  },
  async () => {
    buttons(battleDialog()).find((b) => b.textContent === road.seen.battleMove).click();
    road.seen.battleAction = (await until(async () => (await control("messages")).find((m) => m.roomName === "battle"), 5000,
      "the chosen move at the battle room")).message;
    await control("finish-battle");
    const settlement = await until(() => battleDialog()?.querySelector('section[aria-label="战斗结算"]'), 10000,
      "the settlement");
    road.seen.settlement = settlement.innerText;
    return snapshotOf("settlement");
  },
  async () => {
    button("确认并返回大世界", battleDialog()).click();
    await until(() => !battleDialog(), 5000, "the overlay to close after the settlement");
    road.seen.tileAfterBattle = await until(toolbarTile, 5000, "the world view after the battle");
    stageDone("battle");
  },
  // A setting saved in the dialog is in force, stored, and still so after the page reloads.
  async () => {
    await opensSettings();
    radio("高对比度清晰").click();
    await until(() => radio("高对比度清晰").getAttribute("aria-checked") === "true", 5000, "the chosen theme");
    button("保存并应用 (Save)", settingsDialog()).click();
    await until(() => !settingsDialog(), 5000, "the dialog to close after saving");
    road.seen.themeAfterSave = highContrast();
    road.seen.storedTheme = JSON.parse(localStorage.getItem(settingsKey) ?? "{}").interface?.themeTone;
    return { reload: true };
  },
  async () => {
    await until(() => document.querySelector("main"), 15000, "the page after the reload");
    road.seen.themeAfterReload = highContrast();
    await opensSettings();
    road.seen.radioAfterReload = radio("高对比度清晰").getAttribute("aria-checked");
    return snapshotOf("settings-after-reload");
  },
  async () => ({ keys: [["Escape", 30]] }),
  async () => {
    await until(() => !settingsDialog(), 5000, "Escape to close the settings dialog");
    stageDone("settings");
    // The reload forgot the login: log in again, enter the world, leave it and log out of the account.
    header("velmora大世界联机").click();
    await until(() => labelled("section", "账号登录与注册"), 10000, "the login card after the reload");
    button("登录已有账号").click();
  },
  typeInto("#auth-username", account.username),
  typeInto("#auth-password", account.password),
  async () => {
    typedAccount();
    button("登录进入角色大厅").click();
    await until(() => bodyText().includes("已登录账号："), 10000, () => `the lobby after logging in: ${alertText()}`);
    road.seen.secondEntry = await entersWorld(await characterCard());
    await until(worldCanvas, 10000, "the overworld canvas after entering again");
    await sleep(500);  // the scene's first frame
    return { keys: [["F11", 30]] };
  },
  async () => {
    const saved = await until(() => /已保存大世界画布截图 PNG（(.+)）。/.exec(bodyText()), 5000,
      () => `the screenshot's toast: ${bodyText().slice(0, 300)}`);
    road.seen.screenshotFile = saved[1];
    stageDone("screenshot");
    button("存盘返回选角").click();
    await until(() => button("退出账号"), 10000, "the lobby after leaving the world");
    road.seen.loggedOutOfWorld = (await until(async () => (await control("messages")).filter((m) => m.type === "logout"),
      5000, "the world room to hear the logout")).length;
    button("退出账号").click();
    await until(() => labelled("section", "账号登录与注册"), 10000, "the login card after logging out");
    road.seen.passwordAfterLogout = document.querySelector("#auth-password").value;
    stageDone("logout");
    header("5 卡带缓存自检 (已就绪)").click();
    await until(() => button("清理缓存并重新导入"), 5000, "the cache panel");
    return snapshotOf("cache-panel");
  },
  async () => {
    button("清理缓存并重新导入").click();
    await until(() => buttons().filter((b) => b.textContent === "选择本地 ROM").length === 5, 10000, "the wizard after clearing");
    stageDone("clear cache");
    return snapshotOf("wizard-again");
  },
];

try {
  while (road.step < steps.length) {
    const actions = await steps[road.step++]();
    if (actions) return { next: { road }, actions };
  }
} catch (error) {
  road.probeError = String(error);
  road.stage = `after ${road.done.at(-1) ?? "the start"}`;
  road.step = steps.length;
  return { next: { road }, actions: snapshotOf("failure") };  // what the window showed, for the log
}
const times = Object.fromEntries(road.done.map((name, i) => [name, road.marks[i + 1] - road.marks[i]]));
return { ...road.seen, done: road.done, snapshots: road.snapshots, times, probeError: road.probeError, stage: road.stage };
