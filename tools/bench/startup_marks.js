// Injected into the page at document start, before the page's own scripts (through the desktop
// probe): marks each call the page makes to the shell and its answer, and the moment the root
// element first gets content, so that tools/bench/first_screen.js can lay out the start-up.
(() => {
  const channel = window.webkit?.messageHandlers?.ferry;
  if (channel) {
    const post = channel.postMessage.bind(channel);
    channel.postMessage = (message) => {
      const cmd = JSON.parse(message).cmd;
      performance.mark(`shell call ${cmd}`);
      return post(message).finally(() => performance.mark(`shell answer ${cmd}`));
    };
  }
  const watch = () => {
    const root = document.getElementById("root");
    if (!root) return false;
    const observer = new MutationObserver(() => {
      observer.disconnect();
      performance.mark("root filled");
    });
    observer.observe(root, { childList: true });
    return true;
  };
  if (!watch()) document.addEventListener("readystatechange", watch, { once: true });
})();
