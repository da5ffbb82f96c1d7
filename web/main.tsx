import { createRoot } from "react-dom/client";
import "./style.css";

function App() {
  return <main data-testid="app-root">game-varnok</main>;
}

const mount = document.getElementById("root");
if (!mount) {
  throw new Error("Missing #root mount element in index.html");
}
createRoot(mount).render(<App />);
