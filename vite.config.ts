import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

// The shell embeds exactly four files: the page, the main script, its style sheet and the
// lazily loaded window-control chunk ("window-<hash>.js", named after web/shell/window.ts).
export default defineConfig({
  root: "web",
  base: "/",
  publicDir: false,
  plugins: [react(), tailwindcss()],
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: false,
  },
  server: { host: "127.0.0.1", port: 5173, strictPort: true },
});
