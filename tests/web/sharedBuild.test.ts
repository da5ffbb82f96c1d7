import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { describe, expect, it } from "vitest";
import { sharedBuild } from "../../vite.shared.mjs";

interface BuildPlugin {
  name: string;
  load?: (id: string) => string | null;
  transform?: (code: string, id: string) => { code: string } | null;
}

const plugin = (name: string) => (sharedBuild.plugins as BuildPlugin[]).find((p) => p.name === name)!;
const packageFolder = (name: string) => dirname(createRequire(import.meta.url).resolve(`${name}/package.json`));

describe("zod without its JSON Schema output", () => {
  const leaveOut = plugin("varnok-without-zod-json-schema");
  const moduleOf = (code: string) => import(`data:text/javascript,${encodeURIComponent(code)}`);

  it.each(["v4/core/to-json-schema.js", "v4/core/json-schema-processors.js"])(
    "keeps every export of %s, each a factory of a function that refuses",
    async (file) => {
      const path = join(packageFolder("zod"), file);
      const [original, stand] = [await import(pathToFileURL(path).href), await moduleOf(leaveOut.load!(path)!)];
      expect(Object.keys(stand).sort()).toEqual(Object.keys(original).sort());
      for (const made of Object.values(stand) as ((...args: unknown[]) => () => unknown)[]) {
        expect(() => made({}, "input")()).toThrow("JSON Schema output is not part of this build");
      }
    },
  );

  it("leaves every other module alone", () => {
    expect(leaveOut.load!(join(packageFolder("zod"), "v4/core/schemas.js"))).toBeNull();
  });
});

describe("the framework's shaders without indentation", () => {
  const unindent = plugin("varnok-unindented-shaders");
  const shader = join(packageFolder("phaser"), "src/renderer/webgl/shaders/BoundedSampler-glsl.js");
  const glsl = (code: string) => {
    const module = { exports: "" };
    new Function("module", code)(module);
    return module.exports;
  };

  it("gives the same shader text with each line's leading blanks removed", () => {
    const source = readFileSync(shader, "utf8");
    const lines = glsl(source).split("\n");
    expect(lines.some((line) => /^\s+\S/.test(line))).toBe(true);
    expect(glsl(unindent.transform!(source, shader)!.code)).toBe(lines.map((line) => line.trimStart()).join("\n"));
  });

  it("leaves the framework's other sources alone", () => {
    const other = join(packageFolder("phaser"), "src/const.js");
    expect(unindent.transform!(readFileSync(other, "utf8"), other)).toBeNull();
  });
});
