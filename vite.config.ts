import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { sharedBuild } from "./vite.shared.mjs";

// The shell embeds exactly four files: the page, the main script, its style sheet and the
// lazily loaded window-control chunk ("window-<hash>.js", named after web/shell/window.ts).
export default defineConfig({
  root: "web",
  base: "/",
  publicDir: false,
  plugins: [react(), tailwindcss(), ...sharedBuild.plugins],
  define: sharedBuild.define,
  resolve: sharedBuild.resolve,
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: false,
    rolldownOptions: {
      // The start-up benchmark tells the script's parse and compile apart from its evaluation by this mark.
      output: { postBanner: (chunk) => (chunk.isEntry ? 'performance.mark("main script evaluates");' : "") },
    },
  },
  server: { host: "127.0.0.1", port: 5173, strictPort: true },
});
