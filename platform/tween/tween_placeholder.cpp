namespace tween {}
