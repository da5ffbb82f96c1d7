import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

export default defineConfig({
  plugins: [react()],
  test: {
    include: ["web/**/*.test.ts", "web/**/*.test.tsx", "tests/web/**/*.test.ts", "tests/web/**/*.test.tsx"],
    environment: "node",
  },
});
