/*
 * Ferry media-source shim: the web view's audio and video elements cannot load custom-scheme
 * sources, so a "local-asset:" source is fetched and played from a blob: URL instead. Setting
 * `src` (property, attribute, `new Audio(url)` or markup) keeps working unchanged; reading `src`
 * gives back the URL that was set, and play() waits until the blob source is in place.
 */
(() => {
  "use strict";
  const SCHEME = "local-asset:";
  const srcProperty = Object.getOwnPropertyDescriptor(HTMLMediaElement.prototype, "src");
  const setAttribute = Element.prototype.setAttribute;
  const play = HTMLMediaElement.prototype.play;
  const blobUrls = new Map(); // asset URL -> Promise<blob: URL>, shared by all elements
  const requested = new WeakMap(); // element -> asset URL it asked for
  const pending = new WeakMap(); // element -> Promise settled when its source is in place

  const isLocalAsset = (value) => typeof value === "string" && value.trim().toLowerCase().startsWith(SCHEME);

  function blobUrlOf(url) {
    if (!blobUrls.has(url)) {
      const loading = fetch(url)
        .then((response) => {
          if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
          return response.blob();
        })
        .then((blob) => URL.createObjectURL(blob));
      loading.catch(() => blobUrls.delete(url));
      blobUrls.set(url, loading);
    }
    return blobUrls.get(url);
  }

  function load(element, url) {
    requested.set(element, url);
    const ready = blobUrlOf(url).then(
      (blobUrl) => {
        if (requested.get(element) === url) srcProperty.set.call(element, blobUrl);
      },
      () => {
        // An unloadable asset fails like any bad source: the element reports its error event.
        if (requested.get(element) === url) srcProperty.set.call(element, url);
      },
    );
    pending.set(element, ready);
  }

  function assign(element, value) {
    if (isLocalAsset(value)) {
      load(element, String(value));
      return;
    }
    requested.delete(element);
    pending.delete(element);
    srcProperty.set.call(element, value);
  }

  Object.defineProperty(HTMLMediaElement.prototype, "src", {
    configurable: true,
    enumerable: srcProperty.enumerable,
    get() {
      return requested.get(this) ?? srcProperty.get.call(this);
    },
    set(value) {
      assign(this, value);
    },
  });

  Element.prototype.setAttribute = function (name, value) {
    if (this instanceof HTMLMediaElement && String(name).toLowerCase() === "src" && isLocalAsset(value)) {
      assign(this, value);
      return;
    }
    return setAttribute.call(this, name, value);
  };

  HTMLMediaElement.prototype.play = function () {
    const ready = pending.get(this);
    if (!ready) return play.call(this);
    return ready.then(() => play.call(this));
  };

  const NativeAudio = window.Audio;
  function Audio(src) {
    const element = new NativeAudio();
    if (src !== undefined) assign(element, src);
    return element;
  }
  Audio.prototype = NativeAudio.prototype;
  window.Audio = Audio;

  // Media elements written as markup.
  function adopt(node) {
    if (node instanceof HTMLMediaElement && isLocalAsset(node.getAttribute("src"))) {
      assign(node, node.getAttribute("src"));
    }
    if (node.querySelectorAll) node.querySelectorAll("audio[src], video[src]").forEach(adopt);
  }
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.type === "attributes") adopt(record.target);
      else record.addedNodes.forEach(adopt);
    }
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ["src"] });
})();
