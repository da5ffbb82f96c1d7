/** Catches what fails while the page draws: it says what failed and offers a reload instead of an empty window. */
import { Component, type ErrorInfo, type ReactNode } from "react";

export interface RootErrorBoundaryProps {
  children: ReactNode;
  /** defaults to reloading the page */
  onReload?: () => void;
}

interface RootErrorBoundaryState {
  failure: unknown;
}

const failureText = (failure: unknown): string => (failure instanceof Error ? failure.message : String(failure));

export class RootErrorBoundary extends Component<RootErrorBoundaryProps, RootErrorBoundaryState> {
  state: RootErrorBoundaryState = { failure: undefined };

  static getDerivedStateFromError(failure: unknown): RootErrorBoundaryState {
    return { failure: failure ?? "未知错误" };
  }

  componentDidCatch(failure: unknown, info: ErrorInfo): void {
    console.error("page failed to draw", failure, info.componentStack);
  }

  render(): ReactNode {
    if (this.state.failure === undefined) return this.props.children;
    const reload = this.props.onReload ?? (() => window.location.reload());
    return (
      <main className="mx-auto flex min-h-screen max-w-3xl flex-col justify-center gap-4 px-6">
        <section role="alert" className="flex flex-col gap-3 rounded-lg border border-rose-700 bg-rose-950/60 p-4 text-rose-50">
          <h1 className="text-lg font-semibold">页面出错，无法继续显示</h1>
          <p className="break-words font-mono text-sm">{failureText(this.state.failure)}</p>
          <div>
            <button type="button" className="rounded bg-rose-700 px-3 py-1 text-white hover:bg-rose-600" onClick={reload}>
              重新加载
            </button>
          </div>
        </section>
      </main>
    );
  }
}
