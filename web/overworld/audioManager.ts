/** Cries through audio elements and short synthesised cues, at one effective volume. */

export type UiCueKind = "confirm" | "cancel" | "screenshot" | "error" | "ping";

export interface SoundSettings {
  masterVolume: number;
  sfxVolume: number;
  muteOnUnfocus: boolean;
}

const cueTones: Readonly<Record<UiCueKind, { frequency: number; waveform: OscillatorType }>> = {
  confirm: { frequency: 660, waveform: "sine" },
  cancel: { frequency: 380, waveform: "sine" },
  screenshot: { frequency: 880, waveform: "sine" },
  error: { frequency: 220, waveform: "sawtooth" },
  ping: { frequency: 990, waveform: "sine" },
};

const cueSeconds = 0.065;
const cueMaxGain = 0.18;
const silentVolume = 0.001;

/** A finite number limited to 0..1; anything else gives 0. */
export function clamp01(value: unknown): number {
  if (typeof value !== "number" || !Number.isFinite(value)) return 0;
  return Math.min(1, Math.max(0, value));
}

type AudioContextConstructor = new () => AudioContext;

function audioContextConstructor(): AudioContextConstructor | undefined {
  const scope = window as unknown as { AudioContext?: AudioContextConstructor; webkitAudioContext?: AudioContextConstructor };
  return scope.AudioContext ?? scope.webkitAudioContext;
}

export interface AudioManager {
  updateSettings(settings: SoundSettings): void;
  getSettings(): SoundSettings;
  computeEffectiveSfxVolume(): number;
  playCryAudio(url: string): HTMLAudioElement | undefined;
  playUiCue(kind: UiCueKind): void;
}

export function createAudioManager(): AudioManager {
  const state: SoundSettings = { masterVolume: 0.75, sfxVolume: 0.7, muteOnUnfocus: true };
  let windowFocused = true;
  const activeAudios = new Set<HTMLAudioElement>();
  let focusListenersAttached = false;

  const computeEffectiveSfxVolume = (): number =>
    state.muteOnUnfocus && !windowFocused ? 0 : clamp01(state.masterVolume * state.sfxVolume);

  const applyVolume = (): void => {
    const volume = computeEffectiveSfxVolume();
    for (const audio of activeAudios) audio.volume = volume;
  };

  const setFocused = (focused: boolean): void => {
    windowFocused = focused;
    applyVolume();
  };

  const installFocusTracking = (): void => {
    if (focusListenersAttached || typeof window === "undefined") return;
    focusListenersAttached = true;
    window.addEventListener("focus", () => setFocused(true));
    window.addEventListener("blur", () => setFocused(false));
    document.addEventListener("visibilitychange", () =>
      setFocused(document.visibilityState === "visible" && document.hasFocus()),
    );
  };

  const playCryAudio = (url: string): HTMLAudioElement | undefined => {
    installFocusTracking();
    if (typeof Audio === "undefined") return undefined;
    let audio: HTMLAudioElement;
    try {
      audio = new Audio(url);
    } catch {
      return undefined;
    }
    audio.volume = computeEffectiveSfxVolume();
    activeAudios.add(audio);
    const forget = (): void => {
      activeAudios.delete(audio);
    };
    audio.addEventListener("ended", forget);
    audio.addEventListener("error", forget);
    try {
      void Promise.resolve(audio.play()).catch(forget);
    } catch {
      forget();
    }
    return audio;
  };

  const playUiCue = (kind: UiCueKind): void => {
    installFocusTracking();
    const volume = computeEffectiveSfxVolume();
    if (volume <= silentVolume || typeof window === "undefined") return;
    try {
      const Context = audioContextConstructor();
      if (Context === undefined) return;
      const context = new Context();
      const oscillator = context.createOscillator();
      const gain = context.createGain();
      oscillator.type = cueTones[kind].waveform;
      oscillator.frequency.value = cueTones[kind].frequency;
      gain.gain.value = Math.min(cueMaxGain, cueMaxGain * volume);
      oscillator.connect(gain);
      gain.connect(context.destination);
      oscillator.onended = () => {
        try {
          void context.close().catch(() => undefined);
        } catch {
          // a context that cannot close is left to the page
        }
      };
      const now = context.currentTime;
      oscillator.start(now);
      oscillator.stop(now + cueSeconds);
    } catch {
      // cues are best effort
    }
  };

  return {
    updateSettings: (settings) => {
      state.masterVolume = clamp01(settings.masterVolume);
      state.sfxVolume = clamp01(settings.sfxVolume);
      state.muteOnUnfocus = Boolean(settings.muteOnUnfocus);
      applyVolume();
    },
    getSettings: () => ({ ...state }),
    computeEffectiveSfxVolume,
    playCryAudio,
    playUiCue,
  };
}

/** The one audio manager of the page. */
export const audioManager: AudioManager = createAudioManager();
