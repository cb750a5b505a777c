// Carries the calls made on a java.lang.reflect.Proxy to the C++ handler with the
// same id (engine/platform/JavaBridge). The native method is registered by the
// bridge with RegisterNatives when a VM is attached.
package com.plume.motodrum.engine;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

public final class NativeInvocationHandler implements InvocationHandler {
    private final long handlerId;

    public NativeInvocationHandler(long handlerId) {
        this.handlerId = handlerId;
    }

    @Override
    public native Object invoke(Object proxy, Method method, Object[] args) throws Throwable;
}
