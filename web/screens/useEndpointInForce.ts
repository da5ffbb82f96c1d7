/** The game-server endpoint in force, read at start-up; the lobby's endpoint editor changes it. */
import { useState } from "react";
import { readEndpointOverride, resolveServerEndpoint, type ServerEndpoint } from "../net/endpoint";

export interface EndpointInForce {
  endpoint: ServerEndpoint;
  /** an override is stored */
  overrideStored: boolean;
}

export function useEndpointInForce(): EndpointInForce {
  const [inForce] = useState<EndpointInForce>(() => ({
    endpoint: resolveServerEndpoint(),
    overrideStored: readEndpointOverride() !== null,
  }));
  return inForce;
}
