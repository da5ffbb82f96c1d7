import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { App } from "./screens/root/App";
import { RootErrorBoundary } from "./screens/root/RootErrorBoundary";
import "./style.css";

const mount = document.getElementById("root");
if (!mount) {
  throw new Error("Missing #root mount element in index.html");
}
createRoot(mount).render(
  <StrictMode>
    <RootErrorBoundary>
      <App />
    </RootErrorBoundary>
  </StrictMode>,
);
