import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";
import { hudIconKinds, isMappedIconKind, PixelIcon, type HudIconKind } from "./PixelIcon";

const render = (props: Parameters<typeof PixelIcon>[0]) => renderToStaticMarkup(<PixelIcon {...props} />);

describe("PixelIcon", () => {
  it("knows 94 kinds, 51 of them with a glyph", () => {
    expect(hudIconKinds).toHaveLength(94);
    expect(new Set(hudIconKinds).size).toBe(94);
    expect(hudIconKinds.filter(isMappedIconKind)).toHaveLength(51);
  });

  it.each<HudIconKind>(["friends", "community", "trainer"])("draws %s as the placeholder", (kind) => {
    const html = render({ kind });
    expect(html).toContain(`data-hud-icon="${kind}"`);
    expect(html).toContain('data-hud-icon-status="placeholder"');
    expect(html).toContain('class="inline-block shrink-0 opacity-60"');
    expect(html).toContain('viewBox="0 0 16 16"');
    expect(html).toContain('stroke-dasharray="2 1.5"');
    expect(html).toContain('<circle cx="8" cy="8" r="2" fill="currentColor" fill-opacity="0.7"');
    expect(html).toContain('aria-hidden="true"');
  });

  it.each<[HudIconKind, string]>([
    ["bag", "lucide-backpack"],
    ["pvp", "lucide-swords"],
    ["help", "lucide-circle-question-mark"],
    ["unlock", "lucide-lock-open"],
  ])("draws %s with the %s glyph", (kind, glyphClass) => {
    const html = render({ kind, className: "text-amber-300" });
    expect(html).toContain(glyphClass);
    expect(html).toContain("inline-block shrink-0 text-amber-300");
    expect(html).toContain('data-hud-icon-status="implemented"');
    expect(html).toContain('stroke-width="2"');
  });

  it("is 16 pixels without a size", () => {
    expect(render({ kind: "bag" })).toContain('width="16" height="16"');
    expect(render({ kind: "friends", size: 24 })).toContain('width="24" height="24"');
  });

  it("is announced by its label", () => {
    const glyph = render({ kind: "bag", label: "背包" });
    expect(glyph).toContain('role="img"');
    expect(glyph).toContain('aria-label="背包"');
    expect(glyph).not.toContain("aria-hidden");
    const placeholder = render({ kind: "friends", label: "好友" });
    expect(placeholder).toContain('aria-label="好友"');
    expect(placeholder).toContain("<title>好友</title>");
  });
});
