// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { clamp01, createAudioManager } from "./audioManager";

class FakeAudio extends EventTarget {
  static created: FakeAudio[] = [];
  static refuse = false;
  volume = 1;
  constructor(readonly src: string) {
    super();
    FakeAudio.created.push(this);
  }
  play(): Promise<void> {
    return FakeAudio.refuse ? Promise.reject(new Error("NotAllowedError")) : Promise.resolve();
  }
}

class FakeContext {
  static created: FakeContext[] = [];
  currentTime = 5;
  destination = {};
  closed = false;
  oscillator = {
    type: "",
    frequency: { value: 0 },
    onended: null as null | (() => void),
    connect: vi.fn(),
    start: vi.fn(),
    stop: vi.fn(),
  };
  gain = { gain: { value: -1 }, connect: vi.fn() };
  constructor() {
    FakeContext.created.push(this);
  }
  createOscillator() {
    return this.oscillator;
  }
  createGain() {
    return this.gain;
  }
  close() {
    this.closed = true;
    return Promise.resolve();
  }
}

let focused = true;

beforeEach(() => {
  FakeAudio.created = [];
  FakeAudio.refuse = false;
  FakeContext.created = [];
  focused = true;
  vi.stubGlobal("Audio", FakeAudio);
  vi.stubGlobal("AudioContext", FakeContext);
  vi.spyOn(document, "hasFocus").mockImplementation(() => focused);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const sound = (masterVolume: unknown, sfxVolume: unknown, muteOnUnfocus: unknown = true) =>
  ({ masterVolume, sfxVolume, muteOnUnfocus }) as never;

describe("settings and volume", () => {
  it("starts at 0.75 and 0.7 with mute on unfocus", () => {
    const manager = createAudioManager();
    expect(manager.getSettings()).toEqual({ masterVolume: 0.75, sfxVolume: 0.7, muteOnUnfocus: true });
    expect(manager.computeEffectiveSfxVolume()).toBeCloseTo(0.525);
  });

  it.each([
    [2, -1, 1, 0],
    ["loud", 0.5, 0, 0.5],
    [Number.NaN, Number.POSITIVE_INFINITY, 0, 0],
  ])("stores %s and %s as %s and %s", (master, sfx, storedMaster, storedSfx) => {
    const manager = createAudioManager();
    manager.updateSettings(sound(master, sfx, "yes"));
    expect(manager.getSettings()).toEqual({ masterVolume: storedMaster, sfxVolume: storedSfx, muteOnUnfocus: true });
  });

  it("returns a copy of the settings", () => {
    const manager = createAudioManager();
    manager.getSettings().masterVolume = 0;
    expect(manager.getSettings().masterVolume).toBe(0.75);
  });

  it("clamps to 0..1 and gives 0 for anything not finite", () => {
    expect([clamp01(0.5), clamp01(3), clamp01(-2), clamp01(Number.NaN), clamp01("1")]).toEqual([0.5, 1, 0, 0, 0]);
  });
});

describe("cues", () => {
  it.each([
    [0.5, 0.5, 0.045],
    [1, 1, 0.18],
    [1, 0.002, 0.00036],
  ])("master %s and effects %s play with gain %s", (master, sfx, gain) => {
    const manager = createAudioManager();
    manager.updateSettings(sound(master, sfx));
    manager.playUiCue("confirm");
    const context = FakeContext.created[0]!;
    expect(context.gain.gain.value).toBeCloseTo(gain, 10);
    expect(context.oscillator.start).toHaveBeenCalledWith(5);
    expect(context.oscillator.stop).toHaveBeenCalledWith(5.065);
  });

  it("plays nothing at an effective volume of 0.001", () => {
    const manager = createAudioManager();
    manager.updateSettings(sound(1, 0.001));
    manager.playUiCue("ping");
    expect(FakeContext.created).toHaveLength(0);
  });

  it.each([
    ["confirm", 660, "sine"],
    ["cancel", 380, "sine"],
    ["screenshot", 880, "sine"],
    ["error", 220, "sawtooth"],
    ["ping", 990, "sine"],
  ] as const)("%s is a %s Hz %s tone, closed when it ends", (kind, frequency, waveform) => {
    createAudioManager().playUiCue(kind);
    const context = FakeContext.created[0]!;
    expect([context.oscillator.frequency.value, context.oscillator.type]).toEqual([frequency, waveform]);
    context.oscillator.onended?.();
    expect(context.closed).toBe(true);
  });

  it("plays nothing without an audio context and never throws", () => {
    vi.stubGlobal("AudioContext", undefined);
    expect(() => createAudioManager().playUiCue("confirm")).not.toThrow();
    vi.stubGlobal("AudioContext", class {
      constructor() {
        throw new Error("no audio device");
      }
    });
    expect(() => createAudioManager().playUiCue("confirm")).not.toThrow();
  });
});

describe("cries and focus", () => {
  it("plays a cry at the effective volume", () => {
    const manager = createAudioManager();
    manager.updateSettings(sound(0.5, 0.5));
    const audio = manager.playCryAudio("local-asset://localhost/audio/cries/25.wav");
    expect(audio).toBe(FakeAudio.created[0]);
    expect(audio?.volume).toBe(0.25);
    manager.updateSettings(sound(1, 0.5));
    expect(audio?.volume).toBe(0.5);
  });

  it("silences playing cries while the window is unfocused, then restores them", () => {
    const manager = createAudioManager();
    const audio = manager.playCryAudio("cry.wav")!;
    window.dispatchEvent(new Event("blur"));
    expect(audio.volume).toBe(0);
    manager.playUiCue("confirm");
    expect(FakeContext.created).toHaveLength(0);
    window.dispatchEvent(new Event("focus"));
    expect(audio.volume).toBeCloseTo(0.525);
  });

  it("follows visibility: visible and focused counts as focused", () => {
    const manager = createAudioManager();
    const audio = manager.playCryAudio("cry.wav")!;
    focused = false;
    document.dispatchEvent(new Event("visibilitychange"));
    expect(audio.volume).toBe(0);
    focused = true;
    document.dispatchEvent(new Event("visibilitychange"));
    expect(audio.volume).toBeCloseTo(0.525);
  });

  it("changes nothing on blur with mute on unfocus off", () => {
    const manager = createAudioManager();
    manager.updateSettings(sound(1, 1, false));
    const audio = manager.playCryAudio("cry.wav")!;
    window.dispatchEvent(new Event("blur"));
    expect(audio.volume).toBe(1);
  });

  it("tracks focus only from the first play call on", () => {
    const manager = createAudioManager();
    window.dispatchEvent(new Event("blur"));
    expect(manager.computeEffectiveSfxVolume()).toBeCloseTo(0.525);
  });

  it("drops a cry from the active set when it ends, fails or is refused", async () => {
    const manager = createAudioManager();
    const ended = manager.playCryAudio("a.wav")!;
    const failed = manager.playCryAudio("b.wav")!;
    FakeAudio.refuse = true;
    const refused = manager.playCryAudio("c.wav")!;
    ended.dispatchEvent(new Event("ended"));
    failed.dispatchEvent(new Event("error"));
    await Promise.resolve();
    await Promise.resolve();
    window.dispatchEvent(new Event("blur"));
    expect([ended.volume, failed.volume, refused.volume].map((v) => v > 0)).toEqual([true, true, true]);
  });

  it("gives nothing when audio elements are unavailable", () => {
    vi.stubGlobal("Audio", undefined);
    expect(createAudioManager().playCryAudio("a.wav")).toBeUndefined();
  });
});
