import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import { sharedBuild } from "./vite.shared.mjs";

export default defineConfig({
  plugins: [react(), ...sharedBuild.plugins],
  define: sharedBuild.define,
  resolve: sharedBuild.resolve,
  test: {
    include: ["web/**/*.test.ts", "web/**/*.test.tsx", "tests/web/**/*.test.ts", "tests/web/**/*.test.tsx"],
    environment: "node",
    // suites against the stand-in server share the machine with every other suite
    testTimeout: 20_000,
    hookTimeout: 20_000,
  },
});
